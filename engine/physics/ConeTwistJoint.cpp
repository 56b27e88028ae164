#include "engine/physics/ConeTwistJoint.h"

#include "engine/physics/internal/PhysicsState.h"

#include <algorithm>

namespace engine {

void ConeTwistJoint::Reflect(Fields& f)
{
    Joint::Reflect(f);
    f("swingAxis", swingAxis);
    f("lowTwistLimit", lowTwistLimit);
    f("highTwistLimit", highTwistLimit);
    f("swing1Limit", swing1Limit);
    f("swing2Limit", swing2Limit);
}

Joint::LimitKey ConeTwistJoint::Key() const
{
    LimitKey k;
    k.v[0] = swingAxis.x, k.v[1] = swingAxis.y, k.v[2] = swingAxis.z;
    k.v[3] = lowTwistLimit, k.v[4] = highTwistLimit, k.v[5] = swing1Limit, k.v[6] = swing2Limit;
    return k;
}

// Frame axes: x along the twist axis, y along the swing axis (made square to it), z across both.
Quaternion ConeTwistJoint::FrameRotation() const
{
    btVector3 x = ToBt(axis.Normalized());
    if (x.fuzzyZero()) x = btVector3(1, 0, 0);
    btVector3 y = ToBt(swingAxis);
    y -= x * x.dot(y);
    if (y.length2() < btScalar(1e-10)) {
        btVector3 z;
        btPlaneSpace1(x, y, z);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btQuaternion q;
    basis.getRotation(q);
    return FromBt(q);
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                                    const btTransform& frameB) const
{
    // Bullet's twist range is symmetric about the rest pose: turn this body's frame to the middle of
    // the range instead. Bullet measures the connected frame against this one, hence the minus.
    float lo = std::min(lowTwistLimit, highTwistLimit), hi = std::max(lowTwistLimit, highTwistLimit);
    float middle = (lo + hi) * 0.5f;
    float half = std::clamp((hi - lo) * 0.5f, 0.f, 180.f);
    btTransform turnedA = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), -middle * Deg2Rad));
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto cone = std::make_unique<btConeTwistConstraint>(a, other, turnedA, frameB);
    // Bullet's first swing span is about the frame's z axis, the second about its y axis.
    cone->setLimit(std::clamp(swing2Limit, 0.f, 180.f) * Deg2Rad, std::clamp(swing1Limit, 0.f, 180.f) * Deg2Rad,
                   half * Deg2Rad);
    return cone;
}

} // namespace engine
