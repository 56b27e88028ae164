// Blades against targets: damage, sticking, cutting, hit sounds and the distance rule.
#include "tests/support/TestApp.h"
#include "tests/support/TestBlade.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/NullAudioBackend.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/slicing/SliceObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRibbon.h"
#include "game/combat/BladeFeel.h"
#include "game/combat/CutPiece.h"
#include "game/combat/SlicerController.h"
#include "game/level/DataManager.h"
#include "game/level/Enemy.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "engine/render/Camera.h"
#include "game/combat/AttributeConfigSO.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Slicing, TheRealEnemyFigureCutsIntoTwoPieces)
{
    TestApp app;
    GameObject* e = Instantiate(Resources::Load<Template>("Enemies/Melee"), Vector3{0, 0.98f, 5}, Quaternion::Euler(0, 180, 0));
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->GetComponent<MeshFilter>()->sharedMesh());
    // SliceObject takes a point on the plane and its normal, both in world space. The figure's
    // half turn about Y leaves heights unchanged, so a level cut can be checked by y alone.
    auto hull = SliceObject(e, {0, 1.1f, 5}, {0, 1, 0});
    ASSERT_TRUE(hull);
    GameObject* lower = hull->CreateLowerHull(e, nullptr);
    GameObject* upper = hull->CreateUpperHull(e, nullptr);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    // The pivot sits at 0.98: the plane at world height 1.1 is local height 0.12.
    EXPECT_LT(lower->GetComponent<MeshFilter>()->mesh->bounds.max().y, 0.17f);
    // Both bounds allow 0.05 around the local cut height: 0.12 + 0.05 = 0.17 for the lower piece
    // and 0.12 - 0.05 = 0.07 for the upper.
    EXPECT_GT(upper->GetComponent<MeshFilter>()->mesh->bounds.min().y, 0.07f);
}

} // namespace

namespace {

TEST(Slicing, PiecesFlyApartFromTheBurst)
{
    TestApp app;
    GameObject* e = Instantiate(Resources::Load<Template>("Enemies/Melee"), Vector3{0, 0.98f, 5}, Quaternion::Euler(0, 180, 0));
    app.Step();
    // This blade never hits anything here; it is needed only to call AddHullComponents on pieces
    // cut by hand.
    auto* slicer = GameObject::Create("blade")->AddComponent<SlicerController>();
    auto hull = SliceObject(e, {0, 1.1f, 5}, Vector3(0.4f, 1, 0).Normalized());
    ASSERT_TRUE(hull);
    GameObject* lower = hull->CreateLowerHull(e, nullptr);
    GameObject* upper = hull->CreateUpperHull(e, nullptr);
    // The hulls get their rigidbodies from this call, so it has to come before the centres of mass
    // are read.
    slicer->AddHullComponents(lower);
    slicer->AddHullComponents(upper);
    // The source figure has to go, or it would stand in the same place as its two pieces.
    Destroy(e);
    // The vertices of a piece stay relative to the figure's pivot, so the centre of mass says
    // where the half really is, which the transform's position does not.
    Vector3 l0 = lower->GetComponent<Rigidbody>()->worldCenterOfMass();
    Vector3 u0 = upper->GetComponent<Rigidbody>()->worldCenterOfMass();
    app.Step(6);
    Vector3 l1 = lower->GetComponent<Rigidbody>()->worldCenterOfMass();
    Vector3 u1 = upper->GetComponent<Rigidbody>()->worldCenterOfMass();
    EXPECT_EQ(lower->layer, 9);
    // Gravity moves both halves alike, so a growing distance between them comes from the burst.
    // Six frames are a tenth of a second.
    EXPECT_GT(Vector3::Distance(u1, l1), Vector3::Distance(u0, l0) + 0.05f);
    EXPECT_GT(upper->GetComponent<Rigidbody>()->GetVelocity().Magnitude(), 1.f);
}

} // namespace

namespace {

TEST(Slicing, PiecesLandOnTheGroundThenGoAway)
{
    TestApp app;
    GameObject* ground = GameObject::Create("Ground");
    // The box is 0.5 thick and centred at -0.25, which puts its top at height 0 and its underside
    // at -0.5.
    ground->transform()->SetPosition({0, -0.25f, 5});
    ground->AddComponent<BoxCollider>()->size = {20, 0.5f, 20};
    GameObject* e = Instantiate(Resources::Load<Template>("Enemies/Melee"), Vector3{0, 1.f, 5}, Quaternion::Euler(0, 180, 0));
    app.Step();
    auto* slicer = GameObject::Create("blade")->AddComponent<SlicerController>();
    auto hull = SliceObject(e, {0, 1.1f, 5}, Vector3(0.4f, 1, 0).Normalized());
    ASSERT_TRUE(hull);
    // The pieces are destroyed while the test runs. A Ref then tests false, where a raw pointer
    // would dangle.
    Ref<GameObject> lower = hull->CreateLowerHull(e, nullptr);
    Ref<GameObject> upper = hull->CreateUpperHull(e, nullptr);
    slicer->AddHullComponents(lower.Get());
    slicer->AddHullComponents(upper.Get());
    Destroy(e);
    app.StepSeconds(1.5);
    ASSERT_TRUE(lower);
    ASSERT_TRUE(upper);
    // A piece that missed the ground would be far lower by now: 1.5 seconds of free fall is about
    // 11 units.
    EXPECT_GT(lower->transform()->GetPosition().y, -0.5f);
    EXPECT_GT(upper->transform()->GetPosition().y, -0.5f);
    EXPECT_EQ(CutPiece::LiveCount(), 2);
    // This brings the pieces' age to 10.5 seconds, by which time they must have removed themselves
    // and left the live count.
    app.StepSeconds(9);
    EXPECT_FALSE(lower);
    EXPECT_FALSE(upper);
    EXPECT_EQ(CutPiece::LiveCount(), 0);
}

} // namespace

namespace {

// A blade built by hand, held still next to its targets, with the real damage table.
struct Blade : ::testing::Test {
    std::unique_ptr<TestApp> app;
    // Null until a test calls MakeBlade; a second call moves this pointer to the new blade and
    // leaves the old one in the world.
    SlicerController* blade = nullptr;
    CameraController* rig = nullptr;
    void SetUp() override
    {
        // The app comes first because the objects below are created in its world.
        app = std::make_unique<TestApp>();
        GameObject::Create("DataManager")->AddComponent<DataManager>();
        GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        rig = cam->AddComponent<CameraController>();
    }
    void MakeBlade(Vector3 at) { blade = MakeTestBlade(at); }
    Cuttable* Target(const char* tpl, Vector3 at, float health)
    {
        GameObject* go = Instantiate(Resources::Load<Template>(tpl), at, Quaternion::Euler(0, 180, 0));
        auto* c = go->GetComponent<Cuttable>();
        if (auto* e = dynamic_cast<Enemy*>(c)) {
            // The config is held through a shared pointer, so it is copied before the health is
            // changed; writing to the original would alter every enemy that shares it. Call Target
            // before the app steps, so that the enemy starts with this health.
            auto cfg = std::make_shared<EnemyConfigSO>(*e->config);
            cfg->maxHealth = health;
            e->config = cfg;
        }
        // A cuttable that is not an Enemy comes back with the health argument ignored.
        return c;
    }
    int Played(const std::string& clip)
    {
        // Counts every play the silent backend has recorded in this app, not just those since the
        // last call.
        int n = 0;
        for (auto& p : AudioSystem::Get().Null()->Plays())
            if (p.clip == clip) ++n;
        return n;
    }
};

TEST_F(Blade, ASurvivorGetsTheBladeStuckAndAKillIsCut)
{
    Cuttable* tank = Target("Enemies/Melee", {0, 1, 5}, 30);
    // The enemy gets a frame to start before the blade exists, so the hit lands on health that is
    // already set.
    app->Step();
    MakeBlade({0, 1.1f, 5});
    app->Step();
    EXPECT_FLOAT_EQ(tank->currentHealth, 20.f); // 10 damage at level 1
    EXPECT_TRUE(blade->hasSliced);
    EXPECT_EQ(blade->transform()->GetParent(), tank->transform());
    // The blade now rides on its target as a child; being kinematic keeps physics from moving it
    // away.
    EXPECT_TRUE(blade->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(rig->isShaking);
    EXPECT_EQ(Played("扎入"), 1);
    EXPECT_EQ(Played("切割1"), 0);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f); // a stick shake has no slow motion
    EXPECT_EQ(SlicerController::totalCuts, 0);
}

// The picture of a stuck blade: its body quivers, settles back into its tilt, and the trail stops.
TEST_F(Blade, AStuckWeaponQuiversThenSettlesAndItsTrailStops)
{
    Cuttable* target = Target("Enemies/Melee", {0, 1, 5}, 30);
    app->Step();
    // The weapon comes from its real template because the test needs the BladeFeel, body and trail
    // that belong to it.
    GameObject* weapon = Instantiate(Resources::Load<Template>("Weapons/Slicer1"), Vector3{0, 1.1f, 5}, Quaternion::identity());
    auto* feel = weapon->GetComponent<BladeFeel>();
    ASSERT_TRUE(feel);
    Transform* body = feel->body->transform();
    // Read before the hit, so that it is the undisturbed tilt the body has to return to.
    Quaternion rest = body->GetLocalRotation();
    app->Step();
    ASSERT_EQ(weapon->transform()->GetParent(), target->transform());
    EXPECT_TRUE(feel->IsStuck());
    float widest = 0;
    for (int i = 0; i < 20; ++i) {
        app->Step();
        // A quiver swings through its rest pose, so any single frame could show almost no angle;
        // the widest of 20 frames is what counts.
        widest = std::max(widest, Quaternion::Angle(body->GetLocalRotation(), rest));
    }
    EXPECT_GT(widest, 5.f) << "it quivers";
    EXPECT_FALSE(weapon->GetComponent<TrailRibbon>()->emitting);
    app->StepSeconds(1);
    EXPECT_LT(Quaternion::Angle(body->GetLocalRotation(), rest), 0.01f) << "and comes to rest in its tilt";
    // One hit of 10 from 30: staying in the target for over a second does no further damage.
    EXPECT_FLOAT_EQ(target->currentHealth, 20.f);
}

TEST_F(Blade, TenHealthHitForTenIsCutWithBurstSoundShakeAndSlowMotion)
{
    // Health equal to the damage is the boundary case: reaching exactly zero is a kill.
    Ref<Cuttable> goblin = Target("Enemies/Melee", {0, 1, 5}, 10);
    app->Step();
    MakeBlade({0, 1.1f, 5});
    app->Step();
    EXPECT_FALSE(goblin);
    EXPECT_EQ(SlicerController::totalCuts, 1);
    EXPECT_EQ(CutPiece::LiveCount(), 0); // counted once they start
    app->Step();
    EXPECT_EQ(CutPiece::LiveCount(), 2);
    EXPECT_EQ(Played("切割1"), 1);
    // A kill slows time, whereas a blade that only sticks leaves the scale at 1.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.3f);
}

// The moment of a hit in the picture: a survivor flashes and is knocked back while its transform
// stays; a kill sprays chunks in its own colours and its fresh pieces flash.
TEST_F(Blade, AHitFlashesAndKnocksThePictureAndAKillSpraysItsColours)
{
    Cuttable* survivor = Target("Enemies/Melee", {0, 1, 5}, 30);
    app->Step();
    auto* look = survivor->GetComponent<MeshRenderer>();
    Vector3 at = survivor->transform()->GetPosition();
    MakeBlade({0, 1.1f, 5});
    app->Step(2);
    EXPECT_GT(look->overlayColor.a, 0.3f) << "flashes";
    EXPECT_TRUE(look->HasRenderOffset());
    EXPECT_EQ(survivor->transform()->GetPosition(), at) << "only the picture is knocked";
    app->StepSeconds(1);
    EXPECT_FLOAT_EQ(look->overlayColor.a, 0.f) << "the flash is over";

    // Fifteen units behind the survivor, so the second blade cannot touch the first target.
    Ref<Cuttable> goblin = Target("Enemies/Melee", {0, 1, 20}, 10);
    // The colour is copied now because the goblin and its renderer are gone when the chunks are
    // examined.
    Color skin = goblin->GetComponent<MeshRenderer>()->materials[0]->color;
    app->Step();
    MakeBlade({0, 1.1f, 20});
    // The effect has to be assigned before the step in which the blade hits.
    blade->explosionEffect = Resources::Load<Template>("Effects/SliceBurst");
    app->Step();
    ASSERT_FALSE(goblin);
    // Additive bursts are passed over; at least one of the others must carry the target's colour
    // as its first entry.
    bool chunks = false;
    for (ParticleBurst* burst : World::Get().FindObjectsOfType<ParticleBurst>())
        if (!burst->additive) chunks = chunks || (!burst->colors.empty() && burst->colors[0] == skin);
    EXPECT_TRUE(chunks) << "the solid chunks take the target's colour";
    app->Step();
    int flashing = 0;
    for (CutPiece* piece : World::Get().FindObjectsOfType<CutPiece>())
        if (piece->GetComponent<MeshRenderer>()->overlayColor.a > 0.2f) ++flashing;
    // Both halves flash, one count for each piece of the single goblin.
    EXPECT_EQ(flashing, 2);
}

TEST_F(Blade, OnlyTheFirstTargetTakesDamageButAKillCutsBoth)
{
    Cuttable* a = Target("Enemies/Melee", {-0.6f, 1, 5}, 10);
    Cuttable* b = Target("Enemies/Melee", {0.6f, 1, 5}, 10);
    Ref<GameObject> ra = a->gameObject(), rb = b->gameObject();
    app->Step();
    MakeBlade({0, 1.1f, 5});
    app->Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    // One hit but two cuts: the first target's death lets the blade cut the second as well,
    // although that one still had its full health.
    EXPECT_EQ(SlicerController::totalHits, 1);
    EXPECT_EQ(SlicerController::totalCuts, 2);
    EXPECT_EQ(Played("切割1"), 2);
    // Two pieces from each enemy. The search includes inactive objects and does not rely on
    // LiveCount, which counts pieces only after they have started.
    EXPECT_EQ(int(World::Get().FindObjectsOfType<CutPiece>(true).size()), 4);
}

TEST_F(Blade, HitSoundsFollowTagsAndNeverRepeatATag)
{
    MakeBlade({0, 20, 5}); // clear of everything
    app->StepSeconds(0.3); // the first sound needs 0.2 s since the (zero) time of the last one
    GameObject* wood = Instantiate(Resources::Load<Template>("Props/WoodCrate"), Vector3{0, 20, 5}, Quaternion::identity());
    app->Step();
    // Either of the two wood clips may be chosen, so their plays are added together.
    int wooden = Played("击木1") + Played("击木2");
    EXPECT_EQ(wooden, 1);
    EXPECT_TRUE(blade->hasSliced); // and the crate was cut in the same frame
    EXPECT_EQ(blade->lastHitTag, "木");
    (void)wood;
    // A spent blade plays no more hit sounds.
    Instantiate(Resources::Load<Template>("Props/IronBarrel"), Vector3{0, 20, 5}, Quaternion::identity());
    // Half a second is longer than the 0.2 second gap between sounds, so the silence comes from
    // the spent blade and not from that gap.
    app->StepSeconds(0.5);
    EXPECT_EQ(Played("击铁1") + Played("击铁2"), 0);
}

TEST_F(Blade, LeavesAfterOneAndAHalfSecondsBeyondFiftyUnits)
{
    MakeBlade({0, 0, 60});
    Ref<GameObject> go = blade->gameObject();
    app->StepSeconds(1.0);
    // Back within range the clock pauses but keeps its value. Three seconds here add nothing to
    // the 1.0 already spent far away, then 0.45 makes 1.45 and the blade stays, and 0.1 more makes
    // 1.55 and it goes. A clock that restarted would stand at only 0.55.
    blade->transform()->SetPosition({0, 0, 10});
    app->StepSeconds(3);
    EXPECT_TRUE(go);
    blade->transform()->SetPosition({0, 0, 60});
    app->StepSeconds(0.45);
    EXPECT_TRUE(go);
    app->StepSeconds(0.1);
    EXPECT_FALSE(go);
}

} // namespace

namespace {

// A blade in a scene without the progress store and the sound service (a test scene, a tool)
// damages and cuts with the first upgrade levels, silently, instead of skipping its frame's work
// on a dead reference.
TEST(Slicing, ABladeWithoutTheStoreAndTheSoundServiceStillHitsAtTheFirstLevels)
{
    TestApp app;
    // The test means something only if neither service exists, so it stops here if one does.
    ASSERT_FALSE(DataManager::Instance());
    ASSERT_FALSE(AudioManager::Instance());
    GameObject* e = Instantiate(Resources::Load<Template>("Enemies/Melee"), Vector3{0, 0.98f, 5}, Quaternion::Euler(0, 180, 0));
    ASSERT_NE(e->GetComponent<Enemy>(), nullptr);
    app.Step();
    // The hit counter is static, so the test compares against its value before the blade appears.
    int hits = SlicerController::totalHits;
    MakeTestBlade({0, 1.2f, 5});
    app.Step(3);
    EXPECT_EQ(SlicerController::totalHits, hits + 1);
    EXPECT_FALSE(app.log().Contains("Use of a destroyed object"));
}

} // namespace
