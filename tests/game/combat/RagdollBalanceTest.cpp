// Ragdoll balance: righting leaning legs, damping, alternating kicks, and the real straw man on the
// real arena.
#include "tests/support/TestApp.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/RagdollBalanceController.h"
#include "game/level/CuttablePart.h"
#include "game/level/Level.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A controller with two free legs floating in the air (no gravity, no drag), so that only the
// controller turns or pushes them.
struct Rig {
    RagdollBalanceController* ctl = nullptr;
    Rigidbody* left = nullptr;
    Rigidbody* right = nullptr;
    Enemy* agent = nullptr;
};

// Builds the controller and its legs inside one construction bracket, so that the legs, the agent
// and the switches are all set before the bracket closes. The legs are objects of their own rather
// than children of the root, which is why they outlast the agent's object. With rightBody false
// the right leg gets a collider but no Rigidbody.
Rig MakeRig(bool withAgent = true, bool rightBody = true)
{
    World::Get().BeginConstruction();
    Rig r;
    GameObject* root = GameObject::Create("Ragdoll");
    root->transform()->SetPosition({0, 5, 0});
    if (withAgent) {
        r.agent = root->AddComponent<MeleeEnemy>();
        r.agent->maxHealth = 10;
    }
    auto leg = [&](const char* name, float x, bool body) -> GameObject* {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({x, 5, 0});
        if (body) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->useGravity = false;
            rb->angularDrag = 0;
        }
        go->AddComponent<CapsuleCollider>();
        return go;
    };
    GameObject* l = leg("LeftLeg", -3, true);
    GameObject* rt = leg("RightLeg", 3, rightBody);
    r.left = l->GetComponent<Rigidbody>();
    r.right = rt->GetComponent<Rigidbody>();
    r.ctl = root->AddComponent<RagdollBalanceController>();
    r.ctl->leftLeg = l;
    r.ctl->rightLeg = rt;
    r.ctl->agent = r.agent;
    // Kicks are off by default so that the balance tests see no stray pushes; the kick tests turn
    // them on themselves.
    r.ctl->enableRandomMovement = false;
    World::Get().EndConstruction();
    return r;
}

// One physics step a frame.
Options StepPerFrame()
{
    Options o;
    o.fixedDt = 0.02;
    return o;
}

// Tilts a leg about z, away from world up. A positive lean is therefore righted by a spin towards
// negative z.
void Lean(Rigidbody* leg, float degrees) { leg->transform()->SetRotation(Quaternion::Euler(0, 0, degrees)); }

TEST(RagdollBalance, RightsAndDampsOnlyLegsLeaningBeyondTheLimit)
{
    struct Row {
        float lean;
        bool righted;
    };
    // 30 and 31 sit on either side of the limit: a lean of exactly 30 degrees is still left alone.
    for (Row row : {Row{20, false}, Row{30, false}, Row{31, true}, Row{60, true}}) {
        TestApp app(StepPerFrame());
        Rig r = MakeRig();
        app.Step(); // started
        Lean(r.left, row.lean);
        // Spinning about the vertical keeps the lean: only the damping can change that spin.
        r.left->SetAngularVelocity({0, 2, 0});
        // With no righting force, the left leg's spin can change through damping alone. The right
        // leg leans too but does not spin, so it is ready for the righting check further down.
        r.ctl->balanceForce = 0;
        Lean(r.right, row.lean);
        app.Step();
        ASSERT_TRUE(r.ctl->enabled());
        float damped = r.left->GetAngularVelocity().y;
        // One step of 0.02 s takes 2 down to 2 * (1 - 0.5 * 0.02) = 1.98. The tolerance is far
        // smaller than that loss of 0.02, so an undamped leg cannot pass for a damped one.
        if (row.righted) EXPECT_NEAR(damped, 2.f * (1.f - 0.5f * 0.02f), 5e-4f) << row.lean;
        else EXPECT_NEAR(damped, 2.f, 5e-4f) << row.lean;
        r.ctl->balanceForce = 10;
        Vector3 w = r.right->GetAngularVelocity();
        app.Step(3);
        Vector3 w2 = r.right->GetAngularVelocity();
        // The leg was still before the force came back, so a righted one must gain negative z
        // spin, against its positive lean.
        if (row.righted) EXPECT_LT(w2.z, w.z - 1e-3f) << row.lean << ": turned back towards upright";
        else EXPECT_NEAR(w2.z, 0.f, 1e-5f) << row.lean;
    }
}

TEST(RagdollBalance, RightsTowardsTheGroundBelowOrTheLastOneSeen)
{
    TestApp app(StepPerFrame());
    Rig r = MakeRig();
    // A slope 0.5 below the controller, tilted 20 degrees about z.
    GameObject* slope = GameObject::Create("Slope");
    slope->transform()->SetPosition({0, 4.0f, 0});
    slope->transform()->SetRotation(Quaternion::Euler(0, 0, 20));
    slope->AddComponent<BoxCollider>()->size = {4, 0.5f, 4};
    app.Step(2);
    // Turning world up by the slope's own rotation gives the normal that the probe should report.
    Vector3 slopeUp = Quaternion::Euler(0, 0, 20) * Vector3::up();
    EXPECT_LT(Vector3::Angle(r.ctl->groundNormal, slopeUp), 0.01f);
    // Out of reach of the probe: the last normal stays.
    r.ctl->transform()->SetPosition({0, 8, 0});
    app.Step(3);
    EXPECT_LT(Vector3::Angle(r.ctl->groundNormal, slopeUp), 0.01f);
    // Leaning 35 degrees from world up is 15 from the slope's normal: left alone.
    Lean(r.left, 35);
    app.Step(3);
    // Measured from world up, 35 degrees would be beyond the limit and the leg would start to
    // turn. No spin shows that the remembered normal is the one in use.
    EXPECT_NEAR(r.left->GetAngularVelocity().Magnitude(), 0.f, 1e-5f);
}

TEST(RagdollBalance, KicksAlternateStartingLeftAndLeadToThePlayerByTheWeight)
{
    struct Row {
        float weight;
        bool straight; // every kick straight at the player
    };
    // A weight of 2 must act like 1, and 0 must ignore the player altogether.
    for (Row row : {Row{1, true}, Row{2, true}, Row{0, false}}) {
        TestApp app;
        GameObject* player = GameObject::Create("Player");
        player->tag = "Player";
        player->transform()->SetPosition({10, 7, 10}); // above: only the horizontal part counts
        Rig r = MakeRig();
        r.ctl->enableRandomMovement = true;
        r.ctl->targetDirectionWeight = row.weight;
        // From the controller at (0, 5, 0) to the player at (10, 7, 10) the flat offset is (10, 0,
        // 10), hence this diagonal.
        Vector3 toward = Vector3{1, 0, 1}.Normalized();
        std::vector<char> legs;
        int offLine = 0;
        // Velocities add up from kick to kick, so each kick is found by comparing with the values
        // kept from the one before.
        Vector3 lastL = r.left->GetVelocity(), lastR = r.right->GetVelocity();
        for (int kick = 0; kick < 6; ++kick) {
            // The first kick comes on the first frame, then one a second.
            if (kick > 0) app.StepSeconds(0.999);
            // The 0.999 s wait and this frame together pass one full second, so each round of the
            // loop sees one new kick.
            app.Step();
            Vector3 vl = r.left->GetVelocity(), vr = r.right->GetVelocity();
            bool l = (vl - lastL).Magnitude() > 1e-4f, rt = (vr - lastR).Magnitude() > 1e-4f;
            // Two bools that differ mean that just one leg changed speed; both moving, or neither,
            // fails here.
            ASSERT_NE(l, rt) << "one leg per kick";
            legs.push_back(l ? 'L' : 'R');
            lastL = vl;
            lastR = vr;
            Vector3 kickDir = r.ctl->currentForceDirection;
            float strength = kickDir.Magnitude();
            EXPECT_GE(strength, 0.1f - 1e-5f);
            EXPECT_LE(strength, 0.5f + 1e-5f);
            EXPECT_EQ(kickDir.y, 0.f);
            // A random direction falls within 1 degree of the line about 2 times in 360, so the
            // random row allows one such chance hit among its six kicks.
            if (Vector3::Angle(kickDir, toward) > 1.f) ++offLine;
        }
        EXPECT_EQ(std::string(legs.begin(), legs.end()), "LRLRLR");
        if (row.straight) EXPECT_EQ(offLine, 0) << row.weight;
        else EXPECT_GE(offLine, 5) << "fully random";
    }
}

TEST(RagdollBalance, NoPlayerNoKicksAndADeadAgentIsLeftToPhysics)
{
    TestApp app(StepPerFrame());
    Rig r = MakeRig();
    r.ctl->enableRandomMovement = true;
    Lean(r.left, 70);
    app.StepSeconds(2);
    EXPECT_EQ(r.ctl->currentForceDirection, Vector3{});
    // Without a player the turn does not pass to the other leg either, though two seconds have
    // gone by.
    EXPECT_TRUE(r.ctl->isLeftLegTurn);
    EXPECT_GT(r.left->GetAngularVelocity().Magnitude(), 0.01f) << "still balanced";

    r.agent->TakeDamage(100); // dies; the object goes at the end of the frame, the legs stay
    // The spin left over from balancing is cleared and the lean set again, so any spin found a
    // second later would have to come from a controller that is still at work.
    r.left->SetAngularVelocity({});
    Lean(r.left, 70);
    app.StepSeconds(1);
    EXPECT_NEAR(r.left->GetAngularVelocity().Magnitude(), 0.f, 1e-5f);
}

TEST(RagdollBalance, ALegWithoutABodyDisablesTheController)
{
    TestApp app;
    Rig r = MakeRig(true, false);
    app.Step();
    // The missing body is found on the first frame: the controller logs an error and switches
    // itself off instead of going on with one leg.
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "腿部对象缺少Rigidbody组件！"));
    EXPECT_FALSE(r.ctl->enabled());
}

TEST(RagdollBalance, TheStrawManStaysUpAndStaggersTowardsThePlayer)
{
    Options o;
    o.scene = "Game";
    o.mode = 1;
    TestApp app(o);
    app.Step();
    GameObject* man = Instantiate(Resources::Load<Template>("Enemies/Ragdoll"), Vector3{0, 1.16f, 8}, Quaternion::Euler(0, 180, 0));
    ASSERT_NE(man, nullptr);
    Ref<GameObject> body = man;
    // Starts above any expected height so that the first sample replaces it. The height is sampled
    // once a second, not every frame.
    float lowest = 10;
    for (int i = 0; i < 10; ++i) {
        app.StepSeconds(1);
        ASSERT_TRUE(body);
        lowest = std::min(lowest, body->transform()->GetPosition().y);
    }
    for (auto& e : app.log().Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
    EXPECT_GT(lowest, 0.8f) << "it never fell over";
    // It starts at z = 8, so it has to gain more than one unit in ten seconds.
    EXPECT_LT(body->transform()->GetPosition().z, 7.f) << "it came nearer the player";
    EXPECT_LT(std::fabs(body->transform()->GetPosition().x), 1.f) << "on its way to the player";
}

TEST(RagdollBalance, ABladeOnALegKillsTheWholeFigureThroughItsDeathEvents)
{
    TestApp app;
    GameObject* level = GameObject::Create("Level");
    auto* lv = level->AddComponent<Level>();
    GameObject* man = Instantiate(Resources::Load<Template>("Enemies/Ragdoll"), level->transform());
    ASSERT_NE(man, nullptr);
    app.Step();
    ASSERT_EQ(lv->enemies.size(), 1u) << "the legs are parts, not enemies";
    auto* leg = man->transform()->Find("LeftLeg")->gameObject()->GetComponent<CuttablePart>();
    ASSERT_NE(leg, nullptr);
    int deaths = 0;
    man->GetComponent<Enemy>()->OnEnemyDeath.Add([&](Enemy*) { ++deaths; });
    // Damage to a leg is taken from the whole figure: 10 - 4 leaves 6, and the leg shows the same
    // figure as its own health.
    leg->TakeDamage(4);
    EXPECT_FLOAT_EQ(man->GetComponent<Enemy>()->currentHealth, 6.f);
    EXPECT_FLOAT_EQ(leg->currentHealth, 6.f) << "the blade sticks in a survivor";
    // The remaining 6 brings the shared health to zero, which must raise the death event once, not
    // once for each part.
    leg->TakeDamage(6);
    EXPECT_EQ(deaths, 1);
    EXPECT_LE(leg->currentHealth, 0.f) << "the blade cuts a killed figure";
    EXPECT_TRUE(lv->enemies.empty());
    // The figure was the level's only enemy, so its death also completes the level.
    EXPECT_TRUE(lv->isLevelCompleted);
}

} // namespace
