/*
 * Registers a joint with the physics system while it is enabled and takes it out when it is
 * disabled or destroyed; the derived joints supply the constraint itself.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsState.h"

namespace engine {

Joint::Joint() : state(std::make_unique<JointState>()) {}

Joint::~Joint()
{
    if (auto* s = PhysicsSystem::Existing()) s->Unregister(this);
}

void Joint::Reflect(Fields& f)
{
    f("connectedBody", connectedBody);
    f("anchor", anchor);
    f("axis", axis);
    f("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    f("connectedAnchor", connectedAnchor);
    f("enableCollision", enableCollision);
}

void Joint::OnEnable() { PhysicsSystem::Get().Register(this); }

void Joint::OnDisable()
{
    if (auto* s = PhysicsSystem::Existing()) s->Unregister(this);
}

bool Joint::IsConnected() const
{
    // Flushing first lets pending changes reach the simulation, so the answer reflects them.
    PhysicsSystem::Get().Flush();
    return state->constraint != nullptr;
}

} // namespace engine
