/*
 * Describes a hinge to the physics system: a key that changes with its limits, a frame whose z
 * axis lies along the hinge axis, and the Bullet constraint made from such frames.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsState.h"

namespace engine {

void JointLimits::Reflect(Fields& f)
{
    f("min", min);
    f("max", max);
}

void HingeJoint::Reflect(Fields& f)
{
    Joint::Reflect(f);
    f("useLimits", useLimits);
    f("limits", limits);
}

Joint::LimitKey HingeJoint::Key() const
{
    LimitKey k;
    k.v[0] = useLimits ? 1.f : 0.f;
    // The limits count even while useLimits is off, so editing them changes the key anyway.
    k.v[1] = limits.min;
    k.v[2] = limits.max;
    return k;
}

// Bullet turns a hinge about the z axis of its frames.
Quaternion HingeJoint::FrameRotation() const
{
    Vector3 a = axis.Normalized();
    // A zero axis has no direction to turn to, so it falls back to x.
    if (a == Vector3::zero()) a = Vector3::right();
    return Quaternion::FromToRotation(Vector3::forward(), a);
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                                const btTransform& frameB) const
{
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto hinge = std::make_unique<btHingeConstraint>(a, other, frameA, frameB);
    if (useLimits) {
        // Limits entered the wrong way round are put in order: 30 and -10 become -10 to 30.
        float lo = std::min(limits.min, limits.max), hi = std::max(limits.min, limits.max);
        hinge->setLimit(lo * Deg2Rad, hi * Deg2Rad);
    }
    return hinge;
}

float HingeJoint::angle() const
{
    PhysicsSystem::Get().Flush();
    auto* hinge = static_cast<btHingeConstraint*>(state->constraint.get());
    // Without a constraint the angle reads 0, the same as at rest.
    return hinge ? hinge->getHingeAngle() * Rad2Deg : 0.f;
}

} // namespace engine
