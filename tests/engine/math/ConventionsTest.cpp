/*
 * Pins the sign, order and threshold conventions that the engine's quaternions, vectors, matrices
 * and planes must keep, by comparing their results with fixed expected values. Rotations go
 * through a table of named cases, and vector results are compared axis by axis within a small
 * tolerance. The tests build their own inputs and share no state, so they can run alone or in any
 * order.
 */
#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The tolerance is absolute and applies to each axis. The checks do not stop at the first failure,
// so a wrong sign on one axis is reported along with the other two.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

struct RotCase {
    const char* what;
    Quaternion q;
    Vector3 in;
    Vector3 out;
};

// Values worked out by hand for a left-handed world (x right, y up, z forward).
TEST(MathConventions, RotationsTurnTheWayTheWorldExpects)
{
    // Euler(90, 90, 0) tells the orders apart: turning about x first takes forward to (0,-1,0),
    // which the y turn leaves alone. With y first, forward would become (1,0,0) and the x turn
    // would leave it there.
    const RotCase cases[] = {
        {"+90 about x turns forward down", Quaternion::AngleAxis(90, Vector3::right()), {0, 0, 1}, {0, -1, 0}},
        {"+90 about y turns forward right", Quaternion::AngleAxis(90, Vector3::up()), {0, 0, 1}, {1, 0, 0}},
        {"+90 about z turns right up", Quaternion::AngleAxis(90, Vector3::forward()), {1, 0, 0}, {0, 1, 0}},
        {"Euler z first, then x, then y", Quaternion::Euler(90, 90, 0), {0, 0, 1}, {0, -1, 0}},
        {"Euler order on the right axis", Quaternion::Euler(0, 90, 90), {1, 0, 0}, {0, 1, 0}},
        {"Euler(90,0,90) maps right to forward-down path", Quaternion::Euler(90, 0, 90), {1, 0, 0}, {0, 0, 1}},
        {"LookRotation maps +z to forward", Quaternion::LookRotation({1, 0, 0}), {0, 0, 1}, {1, 0, 0}},
        {"LookRotation keeps up", Quaternion::LookRotation({1, 0, 0}), {0, 1, 0}, {0, 1, 0}},
        {"LookRotation downwards", Quaternion::LookRotation({0, -1, 0}, {0, 0, 1}), {0, 0, 1}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(c.q * c.in, c.out);
    }
}

TEST(MathConventions, EulerAnglesRoundTrip)
{
    // Each x lies within 90 degrees of zero (300 is -60), so the same numbers can come back. An x
    // of 100 would describe a rotation that also has another triple, with x at 80.
    const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 350}, {300, 120, 15}};
    for (Vector3 e : angles) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // The rotations are compared before the numbers, which shows whether a failure is a wrong
        // rotation or just another triple for the same one.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.f, 1e-2f);
        ExpectNear(back, e, 1e-2f);
    }
}

TEST(MathConventions, LerpIsNormalisedOnTheShorterArcAndClamped)
{
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    // Blending straight towards negB would give a turn of -135 degrees at the middle. Flipping the
    // sign first gives the expected 45.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w}; // same rotation, other hemisphere
    Quaternion mid = Quaternion::Lerp(a, negB, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(mid, Quaternion::AngleAxis(45, Vector3::up())), 0.f, 0.1f);
    EXPECT_NEAR(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z + mid.w * mid.w, 1.f, 1e-5f);
    // Factors of 7 and -3 act as 1 and 0, so the result never leaves the arc between the two ends.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, b, 7.f), b), 0.f, 0.1f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, b, -3.f), a), 0.f, 0.1f);
}

TEST(MathConventions, VectorAngleNormaliseAndRotateTowards)
{
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-2, 0, 0}), 180.f, 1e-3f);
    EXPECT_EQ(Vector3::Angle({1e-8f, 0, 0}, {0, 1e-8f, 0}), 0.f); // |a||b| < 1e-15
    EXPECT_EQ(Vector3(0.000005f, 0, 0).Normalized(), Vector3::zero());
    // The limit itself still counts as zero: a length of 0.00001 gives the zero vector, 0.00002
    // gives a unit vector.
    EXPECT_EQ(Vector3(0.00001f, 0, 0).Normalized(), Vector3::zero());
    ExpectNear(Vector3(0.00002f, 0, 0).Normalized(), {1, 0, 0});

    // Turn (0,0,2) towards +x by at most 30 degrees, keeping its length.
    Vector3 r = Vector3::RotateTowards({0, 0, 2}, {5, 0, 0}, 30 * Deg2Rad, 0.f);
    EXPECT_NEAR(r.Magnitude(), 2.f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(r, {0, 0, 1}), 30.f, 1e-3f);
    // 3 radians is more than the 90 degrees between the two, so the turn stops on the target's
    // direction. The length stays 2, not 5, because the allowed length change is 0.
    ExpectNear(Vector3::RotateTowards({0, 0, 2}, {5, 0, 0}, 3.f, 0.f), {2, 0, 0});
}

TEST(MathConventions, MatricesAndPlanes)
{
    // Scale, then rotation, then translation: (0,0,1) becomes (0,0,2), turns to (2,0,0) and moves
    // to (3,2,3).
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    ExpectNear(m.Inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1});
    // The second argument is a point on the plane, here the height y = 2. A point at height 5 is
    // therefore 3 away, and a ray falling from 10 hits after 8.
    Plane p({0, 1, 0}, {0, 2, 0});
    EXPECT_NEAR(p.GetDistanceToPoint({5, 5, 5}), 3.f, 1e-5f);
    float enter = 0;
    ASSERT_TRUE(p.Raycast(Ray({0, 10, 0}, {0, -1, 0}), enter));
    EXPECT_NEAR(enter, 8.f, 1e-5f);
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.f, 1e-5f);
}

} // namespace
