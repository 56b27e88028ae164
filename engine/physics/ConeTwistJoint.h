#pragma once
// A ball joint with limits, as at a hip or shoulder: it twists about `axis` between lowTwistLimit and
// highTwistLimit, and swings away from it by at most swing1Limit about `swingAxis` and swing2Limit
// about the axis at right angles to both. Angles in degrees.
#include "engine/physics/Joint.h"

namespace engine {

class ConeTwistJoint : public Joint {
    ENGINE_COMPONENT(ConeTwistJoint)
public:
    Vector3 swingAxis{0.f, 1.f, 0.f};
    float lowTwistLimit = -20.f;
    float highTwistLimit = 70.f;
    float swing1Limit = 40.f;
    float swing2Limit = 40.f;

    void Reflect(Fields& f) override;
    LimitKey Key() const override;
    Quaternion FrameRotation() const override;
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                        const btTransform& frameB) const override;
};

} // namespace engine
