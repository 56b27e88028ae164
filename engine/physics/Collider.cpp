/*
 * Ties a collider's life to the physics system: enabling registers it, disabling or destroying
 * takes it out, and questions about its body or bounds are passed on to that system.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsState.h"

namespace engine {

Collider::Collider() : state(std::make_unique<ColliderState>()) {}

Collider::~Collider()
{
    // Covers a collider destroyed while still registered. Existing() can be null, and then there
    // is nothing to leave.
    if (auto* s = PhysicsSystem::Existing()) s->Unregister(this);
}

void Collider::Reflect(Fields& f) { f("isTrigger", isTrigger); }

void Collider::OnEnable() { PhysicsSystem::Get().Register(this); }

void Collider::OnDisable()
{
    if (auto* s = PhysicsSystem::Existing()) s->Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsSystem::Get().AttachedBody(*this); }

Bounds Collider::bounds() const { return PhysicsSystem::Get().ColliderBounds(*this); }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

} // namespace engine
