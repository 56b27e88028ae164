#pragma once
// A joint that turns about one axis (`axis`), optionally between two angles.
#include "engine/physics/Joint.h"

namespace engine {

// Angles in degrees.
struct JointLimits {
    float min = 0.f;
    float max = 0.f;
    void Reflect(Fields& f);
};

class HingeJoint : public Joint {
    ENGINE_COMPONENT(HingeJoint)
public:
    bool useLimits = false;
    JointLimits limits;

    void Reflect(Fields& f) override;
    LimitKey Key() const override;
    Quaternion FrameRotation() const override;
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                        const btTransform& frameB) const override;

    // Current angle about the axis relative to the rest pose, degrees.
    float angle() const;
};

} // namespace engine
