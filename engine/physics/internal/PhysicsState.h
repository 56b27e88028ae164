#pragma once
// Simulation state that components own and the physics system runs. Only engine/physics sources
// include this (it brings in Bullet).
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

class Transform;

// What a Bullet collision object stands for; set as its user pointer.
struct PhysicsObjectInfo {
    Rigidbody* body = nullptr;                     // the body it belongs to, if any
    Collider* collider = nullptr;                  // its collider when it has a single shape
    const std::vector<Collider*>* children = nullptr; // a compound: the collider of each child shape
    bool trigger = false;
    bool dynamic = false;                          // moved by forces (not kinematic, not static)
    int layer = 0;

    Collider* ColliderAt(int childIndex) const
    {
        if (collider) return collider;
        if (children && childIndex >= 0 && childIndex < int(children->size())) return (*children)[size_t(childIndex)];
        return nullptr;
    }
};

// Neither the component nor its object is marked for destruction.
inline bool Live(const Component* c)
{
    return c && !c->IsDestroyRequested() && c->gameObject() && !c->gameObject()->IsDestroyRequested();
}

inline PhysicsObjectInfo* InfoOf(const btCollisionObject* o)
{
    return o ? static_cast<PhysicsObjectInfo*>(o->getUserPointer()) : nullptr;
}

// A collider's shape in world units. The shape's origin sits at `centroid` in the collider's frame
// (rotated and placed like the collider, not scaled), so a body's centre of mass can be its centroid.
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> triangles; // backing of a triangle mesh
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    btVector3 centroid{0, 0, 0};
    btScalar volume = 0;
};

// Registration with the physics system (shared by bodies, colliders and joints).
struct Registration {
    bool registered = false;
    uint64_t generation = 0; // of the system it registered with
    size_t index = 0;        // position in that system's list
};

struct ColliderState {
    Registration reg;
    Transform* xf = nullptr;
    bool pending = true;       // needs a full look: new, re-enabled, or its owner changed
    ColliderShape built;
    bool hasShape = false;
    bool builtForBody = false; // a mesh is built convex for bodies
    Collider::ShapeKey key;
    Vector3 scale{1, 1, 1};
    bool trigger = false;
    int layer = 0;
    uint64_t seenVersion = 0;
    Rigidbody* owner = nullptr;
    bool attached = false;     // to its owner, or placed as a static collider
    btTransform rel = btTransform::getIdentity();       // collider frame in the owner's object frame
    btTransform relToBody = btTransform::getIdentity(); // attached trigger: shape in the body's frame
    std::unique_ptr<btCollisionObject> object;          // static colliders and triggers have their own
    bool objectInWorld = false;
    PhysicsObjectInfo info;
    bool warnedConcave = false;
};

struct BodyState {
    Registration reg;
    Transform* xf = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> colliders;  // attached: solid and trigger
    std::vector<Collider*> children;   // the solid ones in the shape, by child index
    std::vector<Joint*> joints;        // constraints in the world that use this body
    btTransform offset = btTransform::getIdentity(); // centre-of-mass frame in the object's frame
    btTransform prevPose = btTransform::getIdentity();
    btTransform currPose = btTransform::getIdentity();
    bool inWorld = false;
    bool shapeDirty = true;
    bool built = false;
    bool wasActive = true;
    uint64_t writtenVersion = 0;
    int depth = 0;
    float dampingStep = 0;
    bool warnedMass = false;
    PhysicsObjectInfo info;
    struct Applied {
        float mass = -1, drag = -1, angularDrag = -1;
        bool useGravity = true, isKinematic = false;
        RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
        CollisionDetectionMode ccd = CollisionDetectionMode::Discrete;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
    } applied;
};

// A body's object pose (its transform's frame) as simulated: the centre-of-mass pose less its offset.
inline btTransform SimulatedObjectPose(const BodyState& s) { return s.body->getWorldTransform() * s.offset.inverse(); }

struct JointState {
    Registration reg;
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
    bool configured = false;                                  // rest pose captured
    btTransform connectedFrame = btTransform::getIdentity();  // in the connected object's frame (world without one)
    ObjectId configuredWith;                                  // connected body the rest pose was taken with
    Joint::LimitKey key;
    Vector3 anchor, axis, connectedAnchor;
    bool autoConfigure = true, enableCollision = false;
    bool warned = false;
};

} // namespace engine
