// Real blades against the new figures: a kill anywhere on them goes through the enemy's death
// events and cuts what the box holds, a killed ragdoll lets its limbs fall; a fireball can be cut
// out of the air.
#include "tests/support/TestApp.h"
#include "tests/support/TestBlade.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/combat/CutPiece.h"
#include "game/combat/SlicerController.h"
#include "game/level/DataManager.h"
#include "game/level/Enemy.h"
#include "game/presentation/AudioManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Row {
    const char* tpl;
    float pivotY;
    float bladeY; // height of the cut
    int pieces;   // cut halves, and limbs let go
    const char* what;
};

void MakeBlade(Vector3 at)
{
    // A small box, so one blade reaches one part of a figure.
    MakeTestBlade(at)->boxSize = {0.6f, 0.05f, 0.6f};
}

TEST(BladeOnFigures, AKillAnywhereOnAFigureRaisesItsDeathAndCutsIt)
{
    for (Row row : {Row{"Enemies/Ranged", 1.0f, 1.1f, 2, "the imp's body"},
                    Row{"Enemies/Ragdoll", 1.16f, 1.2f, 4, "the straw man's body: two halves, two loose legs"},
                    Row{"Enemies/Ragdoll", 1.16f, 0.3f, 4, "the straw man's legs: both cut in two"}}) {
        TestApp app;
        GameObject::Create("DataManager")->AddComponent<DataManager>();
        GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        GameObject* go = Instantiate(Resources::Load<Template>(row.tpl), Vector3{0, row.pivotY, 5}, Quaternion::Euler(0, 180, 0));
        ASSERT_NE(go, nullptr);
        auto* enemy = go->GetComponent<Enemy>();
        auto cfg = std::make_shared<EnemyConfigSO>(*enemy->config);
        cfg->maxHealth = 10; // one blade at the first damage level
        enemy->config = cfg;
        int deaths = 0;
        enemy->OnEnemyDeath.Add([&](Enemy*) { ++deaths; });
        Ref<GameObject> figure = go;
        app.Step();
        MakeBlade({0, row.bladeY, 5});
        app.Step(2);
        EXPECT_EQ(deaths, 1) << row.what;
        EXPECT_FALSE(figure) << row.what;
        EXPECT_EQ(CutPiece::LiveCount(), row.pieces) << row.what;
        for (auto& e : app.log().Entries()) EXPECT_NE(e.level, LogLevel::Error) << row.what << ": " << e.text;
    }
}

TEST(BladeOnFigures, AFireballIsCutOutOfTheAir)
{
    TestApp app;
    GameObject::Create("DataManager")->AddComponent<DataManager>();
    GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    Ref<GameObject> ball = Instantiate(Resources::Load<Template>("Enemies/Fireball"), Vector3{0, 3, 5}, Quaternion::identity());
    app.Step();
    MakeBlade({0, 3, 5});
    app.Step(2);
    EXPECT_FALSE(ball);
    EXPECT_EQ(CutPiece::LiveCount(), 2);
}

} // namespace
