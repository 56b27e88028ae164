// Swipes on the real game scene throw the current weapon's blade.
#include "tests/support/TestApp.h"

#include "engine/content/Instantiate.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowLine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/BladeFeel.h"
#include "game/combat/KnifeController.h"
#include "game/level/DataManager.h"
#include "game/level/LevelManager.h"
#include "game/prompts/HUDWnd.h"
#include "game/shell/GameApp.h"
#include "tests/support/AdChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

std::vector<GameObject*> Blades()
{
    std::vector<GameObject*> out;
    for (Rigidbody* b : World::Get().FindObjectsOfType<Rigidbody>())
        if (b->gameObject()->name.rfind("Slicer", 0) == 0) out.push_back(b->gameObject());
    return out;
}

struct Thrower : ::testing::Test {
    std::unique_ptr<TestApp> app;
    KnifeController* knife = nullptr;
    void SetUp() override
    {
        Options o;
        o.scene = "Game";
        o.mode = 1;
        app = std::make_unique<TestApp>(o);
        app->Step();
        knife = World::Get().FindObjectOfType<KnifeController>();
        ASSERT_NE(knife, nullptr);
        LevelManager::Instance()->StartLevel(true);
        app->Step(30); // the main overlay has faded out
    }
    void Swipe(Vector2 from, Vector2 to, int dragFrames = 4)
    {
        app->pointer().Press(from);
        for (int i = 1; i <= dragFrames; ++i) app->pointer().MoveTo(from + (to - from) * (float(i) / float(dragFrames)));
        app->pointer().Release(to);
        app->Step(dragFrames + 2);
    }
};

TEST_F(Thrower, SwipeAngleAndScale)
{
    struct Case {
        const char* what;
        Vector2 from, to;
        float angle, scale;
    };
    const Case cases[] = {
        {"horizontal", {200, 300}, {340, 300}, 0.f, 0.5f},
        {"vertical 20 px", {270, 300}, {270, 320}, 90.f, 2.f},
        {"downwards", {270, 400}, {270, 300}, -90.f, 2.f},
        {"zero length", {270, 300}, {270, 300}, 0.f, 0.5f},
    };
    GameObject* probe = Instantiate(knife->weaponDataSO->GetWeaponById(1)->template_, nullptr);
    float own = probe->transform()->GetLocalScale().x;
    Destroy(probe);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (GameObject* b : Blades()) Destroy(b);
        app->Step();
        Swipe(c.from, c.to, c.from == c.to ? 0 : 4);
        auto blades = Blades();
        ASSERT_EQ(blades.size(), 1u);
        Quaternion expected = Quaternion::Euler(0, 0, c.angle);
        EXPECT_LT(Quaternion::Angle(blades[0]->transform()->GetRotation(), expected), 0.5f);
        // Size level 1 reads row 0 (1.0): the template's own scale times the swipe scale.
        EXPECT_NEAR(blades[0]->transform()->GetLocalScale().x, own * c.scale, 1e-4f);
        EXPECT_GT(blades[0]->GetComponent<Rigidbody>()->GetVelocity().z, 5.f); // pushed into the scene
    }
    EXPECT_EQ(knife->throwsMade, 4);
}

// The share of the screen's height the blade's picture covers now (its meshes as drawn, at the
// depth of the blade in front of the main camera).
float ScreenShare(GameObject* blade)
{
    Camera* cam = Camera::main();
    Transform* eye = cam->transform();
    float depth = Vector3::Dot(blade->transform()->GetPosition() - eye->GetPosition(), eye->Forward());
    float view = 2.f * depth * std::tan(cam->fieldOfView * 0.5f * Deg2Rad);
    float span = 0.f;
    for (auto* f : blade->GetComponentsInChildren<MeshFilter>()) {
        Vector3 size = f->sharedMesh()->bounds.size(), lossy = f->transform()->GetLossyScale();
        span = std::max({span, std::fabs(size.x * lossy.x), std::fabs(size.y * lossy.y), std::fabs(size.z * lossy.z)});
    }
    return depth > 0.f ? span / view : 1e9f;
}

// Every weapon, thrown small or at the largest size: from the frame it is thrown on, in front of
// the camera, its picture never covers more than 12% of the screen's height (less than a figure's
// height at the targets' distance), and it grows into its full size as it flies off (the largest
// blades reach it past the nearest targets).
TEST_F(Thrower, AThrownBladeNeverCoversTheViewAndGrowsIntoItsSize)
{
    auto* sizes = knife->sizeConfig.get();
    ASSERT_NE(sizes, nullptr);
    for (int sizeLevel : {1, sizes->maxLevel}) {
        DataManager::Instance()->SetWeaponSizeLevel(sizeLevel);
        for (const auto& weapon : knife->weaponDataSO->weapons) {
            for (float swipe : {0.5f, 2.f}) {
                SCOPED_TRACE("weapon " + std::to_string(weapon.id) + " size level " + std::to_string(sizeLevel) +
                             " swipe " + std::to_string(swipe));
                for (GameObject* b : Blades()) Destroy(b);
                app->Step();
                DataManager::Instance()->UnlockWeapon(weapon.id);
                DataManager::Instance()->SetCurrentWeaponId(weapon.id);
                knife->touchStartPosition = knife->touchEndPosition = {270, 480};
                knife->ThrowSlicer(30.f, swipe);
                auto blades = Blades();
                ASSERT_EQ(blades.size(), 1u);
                GameObject* blade = blades[0];
                auto* feel = blade->GetComponent<BladeFeel>();
                ASSERT_NE(feel, nullptr);
                float first = ScreenShare(blade);
                float firstScale = feel->PictureScale();
                EXPECT_GT(first, 0.f); // it shows from the first frame
                float largest = first;
                for (int frame = 0; frame < 12 && blade->transform()->GetParent() == nullptr; ++frame) {
                    app->Step();
                    largest = std::max(largest, ScreenShare(blade));
                }
                EXPECT_LE(largest, 0.121f);
                app->StepSeconds(0.4);
                if (feel->IsStuck()) continue;
                EXPECT_GT(feel->PictureScale(), firstScale);
                if (sizeLevel == 1 && swipe < 1.f) EXPECT_FLOAT_EQ(feel->PictureScale(), 1.f) << "grown into its size";
            }
        }
    }
}

// While a swipe is held the aim line lies nearer to the camera than every figure of the level, so
// none is drawn over it, and it meets the picture blended in its own colour (not added light,
// which washes out to white on the sand road).
TEST_F(Thrower, TheAimLineIsDrawnInFrontOfTheFiguresInItsOwnColour)
{
    app->pointer().Press({200, 500});
    app->pointer().MoveTo({260, 480});
    app->pointer().MoveTo({320, 460});
    app->Step(3);
    GlowLine* line = knife->line ? knife->line->glowLine.Get() : nullptr;
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->EffectiveAdditive());
    Transform* eye = Camera::main()->transform();
    auto depth = [&](Vector3 p) { return Vector3::Dot(p - eye->GetPosition(), eye->Forward()); };
    float lineDepth = std::max(depth(line->WorldStart()), depth(line->WorldEnd()));
    EXPECT_GT(lineDepth, Camera::main()->nearClipPlane);
    auto figures = World::Get().FindGameObjectsWithTag("Enemy");
    ASSERT_FALSE(figures.empty());
    for (GameObject* e : figures)
        for (auto* r : e->GetComponentsInChildren<MeshRenderer>()) {
            // The nearest point of each part's picture.
            Vector3 p = r->transform()->GetPosition();
            EXPECT_LT(lineDepth + 1.f, depth(p)) << e->name;
        }
    app->pointer().Release({320, 460});
    app->Step(2);
}

TEST_F(Thrower, DoubleSlicerThrowsTwoBladesTheSecondTurnedBy45)
{
    ads::StartChannelBuild();
    GameApp* shell = GameApp::Instance().Get();
    shell->ToggleDoubleSlicer(); // the offer: confirm, then the video completes
    HUDWnd* offer = World::Get().FindObjectOfType<HUDWnd>();
    ASSERT_NE(offer, nullptr);
    offer->confirmBtn->Click();
    ads::DeliverReports(*app);
    ASSERT_TRUE(shell->IsDoubleSlicerEnabled());
    EXPECT_EQ(shell->doubleSlicerButton->GetComponent<Image>()->color, Color(0, 1, 0, 1));
    offer->cancleBtn->Click();
    app->Step(30);

    // A zero-length swipe throws both through the start point, the second turned 45 degrees more.
    Swipe({270, 300}, {270, 300}, 0);
    auto blades = Blades();
    ASSERT_EQ(blades.size(), 2u);
    float a0 = blades[0]->transform()->GetEulerAngles().z;
    float a1 = blades[1]->transform()->GetEulerAngles().z;
    EXPECT_NEAR(Mathf::DeltaAngle(a0, a1), 45.f, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, a0), 0.f, 0.5f);

    // Pressing the button while on switches it off at once.
    shell->ToggleDoubleSlicer();
    EXPECT_FALSE(shell->IsDoubleSlicerEnabled());
    EXPECT_EQ(shell->doubleSlicerButton->GetComponent<Image>()->color, Color::white());
}

TEST_F(Thrower, NothingIsSeenWhilePlayIsNotRunning)
{
    LevelManager::Instance()->FailLevel(); // the lose panel keeps play running behind it
    ASSERT_TRUE(GameApp::Instance()->IsGaming());
    GameApp::Instance()->ShowEndUI(true); // the win panel stops it
    ASSERT_FALSE(GameApp::Instance()->IsGaming());
    Swipe({200, 300}, {300, 400});
    EXPECT_TRUE(Blades().empty());
    EXPECT_FALSE(knife->isDragging);
}

TEST_F(Thrower, APressOnAButtonIsNotASwipe)
{
    // The pause button sits in the top-right corner.
    int before = knife->throwsMade;
    app->pointer().Press({500, 920});
    app->pointer().Release({500, 920});
    app->Step(3);
    EXPECT_EQ(knife->throwsMade, before);
    EXPECT_TRUE(GameApp::Instance()->IsPausing());
}

} // namespace
