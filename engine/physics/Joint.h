#pragma once
// A constraint between the rigid body on this object and `connectedBody` (or a fixed point in the
// world when that is empty), for ragdolls. The joint's frame sits at `anchor` with its main axis along
// `axis`, both in this object's local space. The connected side is fixed where the joint's frame is
// when the joint is first made (or at the authored `connectedAnchor`), so the pose at that moment is
// the joint's rest pose.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class Rigidbody;
struct JointState;

class Joint : public Component {
    ENGINE_COMPONENT(Joint)
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis{1.f, 0.f, 0.f};
    bool autoConfigureConnectedAnchor = true;
    // In the connected body's local space, or world space without one.
    Vector3 connectedAnchor;
    // Whether the two joined bodies collide with each other.
    bool enableCollision = false;

    Joint();
    ~Joint() override;
    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether the constraint is in the simulation now.
    bool IsConnected() const;

    // Values that decide the constraint; a change rebuilds it at the next step.
    struct LimitKey {
        float v[8] = {};
        bool operator==(const LimitKey&) const = default;
    };
    virtual LimitKey Key() const = 0;
    // Rotation of the joint's frame in this object's local space.
    virtual Quaternion FrameRotation() const = 0;
    // Makes the Bullet constraint between the frames (b null: fixed to the world).
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                                const btTransform& frameB) const = 0;

    // Internal: the simulation state, owned here and run by the physics system.
    std::unique_ptr<JointState> state;
};

} // namespace engine
