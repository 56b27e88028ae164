// Joints between two bodies keep their anchor together and their angles within the limits.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"

#include <cmath>

using namespace engine;

namespace {

// Signed rotation of `rel` about the unit `axis` (its twist), degrees.
float TwistAbout(Quaternion rel, Vector3 axis)
{
    // Only the part of the quaternion's vector along the axis is kept, so a swing about a
    // perpendicular axis adds nothing. For a pure 40 degree twist, along is sin 20 and w is cos
    // 20, and doubling the atan2 gives 40.
    float along = rel.x * axis.x + rel.y * axis.y + rel.z * axis.z;
    float t = 2.f * std::atan2(along, rel.w) * Rad2Deg;
    // Doubling atan2 can reach 360 either way, because q and -q are the same rotation. The negated
    // form of a 40 degree twist gives -160, doubled -320, and adding 360 brings it back to 40.
    if (t > 180.f) t -= 360.f;
    if (t < -180.f) t += 360.f;
    return t;
}

class JointTest : public PhysicsTest {
protected:
    // A heavy hip and a light leg hanging below it, joined at the top of the leg.
    void SetUp() override
    {
        // The base call comes first because it creates the app that the objects below live in.
        PhysicsTest::SetUp();
        hip = Make("Hip", {0, 5, 0});
        AddBox(hip, {0.6f, 0.4f, 0.4f});
        // Gravity is off for both bodies, so they move only by what a test applies. The hip is
        // dynamic too and gives way a little, which is why angles are measured relative to it and
        // not to the world.
        hipBody = AddBody(hip, 10.f, false);
        // The hip's underside is at 5 - 0.2 = 4.8 and the leg's top at 4.3 + 0.5 = 4.8, so both
        // anchor points coincide before the first step.
        leg = Make("Leg", {0, 4.3f, 0});
        AddBox(leg, {0.2f, 1.f, 0.2f});
        legBody = AddBody(leg, 1.f, false);
    }
    // The leg's pose relative to the hip.
    Quaternion Relative() const { return hip->transform()->GetRotation().Inverse() * leg->transform()->GetRotation(); }
    float AnchorGap() const
    {
        // The same joint point seen from each body: the leg's top and the hip's underside. The
        // distance stays near zero as long as the joint holds.
        return Vector3::Distance(leg->transform()->TransformPoint({0, 0.5f, 0}), hip->transform()->TransformPoint({0, -0.2f, 0}));
    }

    GameObject* hip = nullptr;
    GameObject* leg = nullptr;
    Rigidbody* hipBody = nullptr;
    Rigidbody* legBody = nullptr;
};

TEST_F(JointTest, ConeTwistKeepsSwingWithinItsLimit)
{
    auto* joint = leg->AddComponent<ConeTwistJoint>();
    joint->connectedBody = hipBody;
    joint->anchor = {0, 0.5f, 0};
    joint->axis = {0, 1, 0};
    joint->swingAxis = {1, 0, 0};
    joint->swing1Limit = 30;
    joint->swing2Limit = 30;
    joint->lowTwistLimit = -10;
    joint->highTwistLimit = 10;
    Step();
    ASSERT_TRUE(joint->IsConnected());
    float maxSwing = 0, maxGap = 0;
    for (int i = 0; i < 150; ++i) {
        // Kicks land at steps 0, 50 and 100, at the foot's current place. The push is diagonal in
        // x and z, so both swing directions are loaded at once.
        if (i % 50 == 0) legBody->AddForceAtPosition({0.6f, 0, 0.4f}, leg->transform()->TransformPoint({0, -0.5f, 0}), ForceMode::Impulse);
        Step();
        Vector3 legAxis = leg->transform()->Up(), hipAxis = hip->transform()->Up();
        // The angle between the two up axes ignores twist, so this measures swing alone.
        maxSwing = std::max(maxSwing, Vector3::Angle(legAxis, hipAxis));
        maxGap = std::max(maxGap, AnchorGap());
    }
    // Without this lower bound, a joint that did not swing at all would pass the limit check
    // below.
    EXPECT_GT(maxSwing, 25.f) << "the kicks should reach the limit";
    EXPECT_LT(maxSwing, 33.f);
    EXPECT_LT(maxGap, 0.03f);
}

struct SwingCase {
    Vector3 push; // at the foot
    float limit;  // the swing limit that push runs into
};

class ConeSwingTest : public JointTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(ConeSwingTest, EachSwingAxisHasItsOwnLimit)
{
    auto* joint = leg->AddComponent<ConeTwistJoint>();
    joint->connectedBody = hipBody;
    joint->anchor = {0, 0.5f, 0};
    joint->axis = {0, 1, 0};
    joint->swingAxis = {1, 0, 0};
    // The two limits differ widely so that mixing up the swing axes shows: a push along z must
    // stop at 10 and not at 40.
    joint->swing1Limit = 10; // about x: the foot moves along z
    joint->swing2Limit = 40; // about z: the foot moves along x
    float maxSwing = 0;
    for (int i = 0; i < 80; ++i) {
        // The force is applied again in every step, so the leg is held against its limit for the
        // whole 1.6 seconds instead of bouncing off it.
        legBody->AddForceAtPosition(GetParam().push, leg->transform()->TransformPoint({0, -0.5f, 0}));
        Step();
        maxSwing = std::max(maxSwing, Vector3::Angle(leg->transform()->Up(), hip->transform()->Up()));
    }
    EXPECT_NEAR(maxSwing, GetParam().limit, 3.f);
}

// Both signs of each direction are tried, since a limit that held on one side only would pass with
// a single push.
INSTANTIATE_TEST_SUITE_P(Axes, ConeSwingTest,
                         ::testing::Values(SwingCase{{0, 0, 2}, 10}, SwingCase{{0, 0, -2}, 10}, SwingCase{{2, 0, 0}, 40},
                                           SwingCase{{-2, 0, 0}, 40}));

TEST_F(JointTest, ConeTwistTwistsBetweenLowAndHighLimits)
{
    auto* joint = leg->AddComponent<ConeTwistJoint>();
    joint->connectedBody = hipBody;
    joint->anchor = {0, 0.5f, 0};
    joint->axis = {0, 1, 0};
    // Unequal limits expose a flipped sign, which would give a range of -40 to 5 instead of -5 to
    // 40.
    joint->lowTwistLimit = -5;
    joint->highTwistLimit = 40;
    float low = 0, high = 0;
    // The positive turn runs first, so the second half has to bring the leg back through the full
    // 45 degrees to reach the low limit.
    for (float sign : {1.f, -1.f}) {
        for (int i = 0; i < 60; ++i) {
            legBody->AddTorque({0, sign * 0.02f, 0});
            Step();
            float t = TwistAbout(Relative(), Vector3::up());
            low = std::min(low, t);
            high = std::max(high, t);
        }
    }
    EXPECT_NEAR(high, 40.f, 3.f);
    EXPECT_NEAR(low, -5.f, 3.f);
}

TEST_F(JointTest, HingeTurnsOnlyAboutItsAxisWithinItsLimits)
{
    auto* joint = leg->AddComponent<HingeJoint>();
    joint->connectedBody = hipBody;
    joint->anchor = {0, 0.5f, 0};
    joint->axis = {1, 0, 0};
    joint->useLimits = true;
    joint->limits = {-20, 45};
    float low = 0, high = 0, offAxis = 0;
    for (float sign : {1.f, -1.f}) {
        for (int i = 0; i < 60; ++i) {
            // The small y and z parts try to bend the hinge off its axis; offAxis below shows how
            // far they succeed.
            legBody->AddTorque({sign * 0.3f, 0.05f, 0.05f});
            Step();
            Quaternion rel = Relative();
            float about = TwistAbout(rel, Vector3::right());
            // The joint's own angle must agree in sign and zero point with the one taken from the
            // transforms, at every step and not just at the limits.
            EXPECT_NEAR(joint->angle(), about, 0.5f);
            low = std::min(low, about);
            high = std::max(high, about);
            // A turn about x leaves the x axis where it is, so any angle here is rotation the
            // hinge should have blocked.
            offAxis = std::max(offAxis, Vector3::Angle(rel * Vector3::right(), Vector3::right()));
        }
    }
    EXPECT_NEAR(high, 45.f, 3.f);
    EXPECT_NEAR(low, -20.f, 3.f);
    EXPECT_LT(offAxis, 2.f);
    EXPECT_LT(AnchorGap(), 0.03f);
}

TEST_F(JointTest, JointFollowsItsBodiesThroughRebuildsAndLosesThemSafely)
{
    auto* joint = leg->AddComponent<ConeTwistJoint>();
    joint->connectedBody = hipBody;
    joint->anchor = {0, 0.5f, 0};
    joint->axis = {0, 1, 0};
    hipBody->SetVelocity({1, 0, 0});
    Step(10);
    // A collider added to the hip changes its shape and centre of mass: the joint is made again with
    // the same rest pose.
    AddBox(Make("Plate", hip->transform()->GetPosition() + Vector3{0, 0.3f, 0}, hip->transform()), {1, 0.1f, 1});
    // The gap is checked after each step because a jump at the moment of the rebuild could settle
    // again before a single check at the end.
    for (int i = 0; i < 20; ++i) {
        Step();
        EXPECT_LT(AnchorGap(), 0.03f);
    }
    EXPECT_TRUE(joint->IsConnected());
    hipBody->isKinematic = true;
    Step(5);
    EXPECT_TRUE(joint->IsConnected());
    Destroy(hip);
    Step();
    EXPECT_FALSE(joint->IsConnected());
    // The joint component is still on the leg while its other body is gone; these steps must run
    // without touching that body.
    Step(5);
}

TEST_F(JointTest, JointWithoutAConnectedBodyHoldsItsBodyToTheWorld)
{
    legBody->useGravity = true;
    auto* joint = leg->AddComponent<HingeJoint>();
    joint->anchor = {0, 0.5f, 0};
    joint->axis = {0, 0, 1};
    // The hip is not part of this joint and goes before the first step, leaving the leg held by
    // the world alone.
    Destroy(hip);
    Step(100);
    // The anchor started at 4.3 + 0.5 = 4.8. The leg's centre lies straight below it, so gravity
    // pulls on the joint without making the leg swing.
    EXPECT_NEAR(leg->transform()->TransformPoint({0, 0.5f, 0}).y, 4.8f, 0.02f);
    EXPECT_NEAR(leg->transform()->GetPosition().y, 4.3f, 0.02f);
}

TEST_F(JointTest, JointOnAnObjectWithoutABodyIsReported)
{
    auto* loose = Make("Loose", {4, 0, 0});
    loose->AddComponent<HingeJoint>();
    Step(3);
    // Three steps give one line: the complaint is not repeated per step.
    EXPECT_EQ(app->log().Count("Joint on \"Loose\" needs a Rigidbody on its object"), 1);
}

} // namespace
