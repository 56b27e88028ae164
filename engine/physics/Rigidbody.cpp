/*
 * Carries out a body component's reads and pushes on the Bullet object held in its state. Reads
 * and writes first go through PhysicsSystem's RefreshBody, so pending field, collider or transform
 * changes take effect before Bullet is consulted. Reads need the body to be in the world and
 * otherwise fall back to zero or to the transform; writes also need it to be non-kinematic and
 * otherwise do nothing. Vectors that are not finite are dropped before they reach the simulation.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsState.h"

namespace engine {

namespace {
// The body's Bullet object when it is in the simulation and moved by forces.
btRigidBody* Dynamic(const Rigidbody& rb)
{
    // The reference is taken before the refresh but its fields are read after it, so the tests
    // below see the refreshed state. A null return tells callers to skip the operation.
    auto& s = *rb.state;
    PhysicsSystem::Get().RefreshBody(const_cast<Rigidbody&>(rb));
    if (!s.inWorld || s.applied.isKinematic) return nullptr;
    return s.body.get();
}

// World-space inertia tensor times a vector (torque for an angular acceleration).
btVector3 InertiaTimes(const btRigidBody& body, const btVector3& v)
{
    // The inverse inertia is stored per local axis, so the vector is rotated into the body's
    // frame, scaled there and rotated back. With an inverse of 0.5 on an axis, a local component
    // of 3 becomes 6.
    btMatrix3x3 basis = body.getWorldTransform().getBasis();
    btVector3 inv = body.getInvInertiaDiagLocal();
    btVector3 local = basis.transpose() * v;
    // A zero inverse means the axis cannot be turned by torque; it yields zero instead of a
    // division by zero.
    btVector3 scaled(inv.x() != 0 ? local.x() / inv.x() : 0, inv.y() != 0 ? local.y() / inv.y() : 0,
                     inv.z() != 0 ? local.z() / inv.z() : 0);
    return basis * scaled;
}
} // namespace

Rigidbody::Rigidbody() : state(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody()
{
    // Existing rather than Get, so destroying a body during shutdown does not create a new physics
    // system.
    if (auto* s = PhysicsSystem::Existing()) s->Unregister(this);
}

void Rigidbody::Reflect(Fields& f)
{
    f("mass", mass);
    f("drag", drag);
    f("angularDrag", angularDrag);
    f("useGravity", useGravity);
    f("isKinematic", isKinematic);
    f("interpolation", interpolation);
    f("collisionDetectionMode", collisionDetectionMode);
    f("constraints", constraints);
}

void Rigidbody::OnEnable() { PhysicsSystem::Get().Register(this); }

void Rigidbody::OnDisable()
{
    if (auto* s = PhysicsSystem::Existing()) s->Unregister(this);
}

Vector3 Rigidbody::GetVelocity() const
{
    PhysicsSystem::Get().RefreshBody(const_cast<Rigidbody&>(*this));
    return state->inWorld ? FromBt(state->body->getLinearVelocity()) : Vector3::zero();
}

void Rigidbody::SetVelocity(Vector3 v)
{
    if (!IsFinite(v)) return;
    if (btRigidBody* b = Dynamic(*this)) {
        // The linear factor zeroes the components along frozen axes, which setLinearVelocity would
        // not do by itself.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        // A sleeping body is not simulated, so without this the new velocity would have no effect
        // until something else woke it.
        b->activate(true);
    }
}

Vector3 Rigidbody::GetAngularVelocity() const
{
    PhysicsSystem::Get().RefreshBody(const_cast<Rigidbody&>(*this));
    return state->inWorld ? FromBt(state->body->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 w)
{
    if (!IsFinite(w)) return;
    if (btRigidBody* b = Dynamic(*this)) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
    }
}

Vector3 Rigidbody::GetPosition() const
{
    PhysicsSystem::Get().RefreshBody(const_cast<Rigidbody&>(*this));
    if (!state->inWorld) return transform()->GetPosition();
    // Bullet's transform sits at the centre of mass; multiplying by the inverse offset recovers
    // the pose of the object itself.
    return FromBt((state->body->getWorldTransform() * state->offset.inverse()).getOrigin());
}

Quaternion Rigidbody::GetRotation() const
{
    PhysicsSystem::Get().RefreshBody(const_cast<Rigidbody&>(*this));
    if (!state->inWorld) return transform()->GetRotation();
    return FromBt((state->body->getWorldTransform() * state->offset.inverse()).getRotation());
}

Vector3 Rigidbody::worldCenterOfMass() const
{
    PhysicsSystem::Get().RefreshBody(const_cast<Rigidbody&>(*this));
    if (!state->inWorld) return transform()->GetPosition();
    return FromBt(state->body->getCenterOfMassPosition());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode)
{
    if (!IsFinite(force)) return;
    btRigidBody* b = Dynamic(*this);
    if (!b) return;
    btVector3 f = ToBt(force);
    // Bullet keeps the inverse mass, so an inverse of 0.25 gives 4, and an acceleration of 3
    // becomes a force of 12. Zero stays zero.
    btScalar m = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * m); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    // Sets velocity directly, so mass plays no part and the linear factor must be applied by hand.
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor()); break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) { AddForce(GetRotation() * localForce, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode)
{
    if (!IsFinite(torque)) return;
    btRigidBody* b = Dynamic(*this);
    if (!b) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    case ForceMode::Acceleration: b->applyTorque(InertiaTimes(*b, t)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) { AddTorque(GetRotation() * localTorque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode)
{
    if (!IsFinite(force) || !IsFinite(position)) return;
    btRigidBody* b = Dynamic(*this);
    if (!b) return;
    btVector3 f = ToBt(force);
    // Bullet expects the point of application relative to the centre of mass, in world axes.
    btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    btScalar m = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->applyForce(f * m, rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    // An impulse scaled by mass changes linear velocity by the given amount, while the lever arm
    // still adds spin.
    case ForceMode::VelocityChange: b->applyImpulse(f * m, rel); break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode)
{
    if (!std::isfinite(explosionForce) || !IsFinite(explosionPosition) || !std::isfinite(explosionRadius)) return;
    if (!Dynamic(*this)) return;
    // Lowering the centre tilts the push upwards; the distance and falloff below are measured from
    // this lowered point too.
    Vector3 centre = explosionPosition - Vector3::up() * upwardsModifier;
    Vector3 away = worldCenterOfMass() - centre;
    float distance = away.Magnitude();
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // Falls off linearly to zero at the radius: force 100, radius 10 and distance 4 give 60. A
    // radius of zero or less means full strength at any distance.
    float strength = explosionRadius > 0 ? explosionForce * (1.f - distance / explosionRadius) : explosionForce;
    AddForce(away.Normalized() * strength, mode);
}

bool Rigidbody::IsSleeping() const
{
    PhysicsSystem::Get().RefreshBody(const_cast<Rigidbody&>(*this));
    return state->inWorld && state->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp()
{
    if (btRigidBody* b = Dynamic(*this)) b->activate(true);
}

void Rigidbody::Sleep()
{
    if (btRigidBody* b = Dynamic(*this)) {
        // Velocities are cleared before the state changes, so the body does not resume its old
        // motion when woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

} // namespace engine
