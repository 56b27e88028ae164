// A ragdoll authored as a JSON template: bodies, colliders and joints load by name and hold together.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"

using namespace engine;

namespace {

// Loads the "Test/Ragdoll" template from a resource root that SetUp points at the test assets,
// then checks it first as data and then in motion. The first test compares the loaded components
// with expected field values and looks for them again in a scene dump; the second drops the
// ragdoll and measures how far its joints open. Part looks objects up by path and dereferences the
// result directly, so the path must exist under the root.
class AuthoredRagdollTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        Resources::SetRoot(std::string(DARTSLICE_SOURCE_DIR) + "/tests/engine/physics/assets");
    }
    void TearDown() override
    {
        // SetRoot is a static call, so the root outlives this fixture; without the reset, later
        // tests in the same process would look in these assets.
        Resources::SetRoot(Resources::DefaultRoot());
        PhysicsTest::TearDown();
    }
    static GameObject* Part(GameObject* root, const char* path) { return root->transform()->Find(path)->gameObject(); }
};

TEST_F(AuthoredRagdollTest, LoadsBodiesCollidersAndJointsFromJson)
{
    GameObject* ragdoll = Instantiate("Test/Ragdoll");
    ASSERT_NE(ragdoll, nullptr);
    auto* torso = Part(ragdoll, "Torso")->GetComponent<Rigidbody>();
    auto* cone = Part(ragdoll, "LeftLeg")->GetComponent<ConeTwistJoint>();
    auto* hinge = Part(ragdoll, "RightLeg")->GetComponent<HingeJoint>();
    ASSERT_TRUE(torso && cone && hinge);
    EXPECT_EQ(torso->mass, 3.f);
    EXPECT_EQ(torso->interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(Part(ragdoll, "LeftLeg")->GetComponent<Rigidbody>()->collisionDetectionMode, CollisionDetectionMode::Continuous);
    EXPECT_EQ(Part(ragdoll, "RightLeg")->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::FreezeRotationY);
    EXPECT_EQ(Part(ragdoll, "Torso")->layer, LayerMask::NameToLayer("Enemy"));
    EXPECT_EQ(cone->connectedBody.Get(), torso);
    EXPECT_EQ(cone->swing1Limit, 25.f);
    EXPECT_EQ(cone->lowTwistLimit, -5.f);
    EXPECT_EQ(hinge->connectedBody.Get(), torso);
    EXPECT_TRUE(hinge->useLimits);
    EXPECT_EQ(hinge->limits.max, 60.f);
    EXPECT_TRUE(cone->IsConnected());
    EXPECT_TRUE(hinge->IsConnected());
    for (auto& e : app->log().Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;

    // The same fields come back out in a dump of the scene.
    std::string dump = SceneManager::DumpActiveScene();
    EXPECT_NE(dump.find("\"ConeTwistJoint\""), std::string::npos);
    EXPECT_NE(dump.find("\"swing1Limit\": 25"), std::string::npos) << dump.substr(0, 2000);
}

TEST_F(AuthoredRagdollTest, FallsOnTheGroundInOnePiece)
{
    Wall("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ragdoll = Instantiate("Test/Ragdoll");
    ASSERT_NE(ragdoll, nullptr);
    auto* torso = Part(ragdoll, "Torso");
    // VelocityChange ignores mass, so the torso starts with a horizontal speed of about 1.58
    // whatever the template weighs.
    torso->GetComponent<Rigidbody>()->AddForce({1.5f, 0, 0.5f}, ForceMode::VelocityChange);
    float worstGap = 0;
    for (int i = 0; i < 250; ++i) {
        Step();
        for (auto [leg, side] : {std::pair{"LeftLeg", -0.15f}, std::pair{"RightLeg", 0.15f}}) {
            // The leg's anchor and the torso's anchor, both in world space, coincide while the
            // joint holds.
            Vector3 hip = Part(ragdoll, leg)->transform()->TransformPoint({0, 0.55f, 0});
            // The torso is interpolated, so its transform can trail the simulation; the socket is
            // built from the body's own pose instead.
            Vector3 socket = torso->GetComponent<Rigidbody>()->GetRotation() * Vector3{side, -0.35f, 0} +
                             torso->GetComponent<Rigidbody>()->GetPosition();
            // Keeping the maximum makes a joint that opens briefly and closes again fail too.
            worstGap = std::max(worstGap, Vector3::Distance(hip, socket));
        }
    }
    EXPECT_LT(worstGap, 0.1f);
    EXPECT_LT(torso->transform()->GetPosition().y, 1.f) << "it fell over";
    EXPECT_GT(torso->transform()->GetPosition().y, 0.1f) << "it lies on the ground, not in it";
}

} // namespace
