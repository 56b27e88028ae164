/*
 * Implements the component calls that need the owner object or the world. Enabling and disabling
 * reach the world only while the owner is active in the hierarchy, whereas routines and delayed
 * calls are handed to it directly.
 */
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }

bool Component::isActiveAndEnabled() const { return enabledFlag && owner && owner->activeInHierarchy(); }

void Component::SetEnabled(bool value)
{
    if (enabledFlag == value) return;
    // The flag changes before the world is called, so isActiveAndEnabled already gives the new
    // answer while the activation or deactivation runs.
    enabledFlag = value;
    if (!owner || !owner->activeInHierarchy()) return;
    if (value) World::Get().Activate(this);
    else World::Get().Deactivate(this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { World::Get().StopRoutine(handle); }
void Component::StopAllRoutines() { World::Get().StopRoutinesOf(this); }

void Component::Invoke(std::string name, float delay, std::function<void()> fn)
{
    World::Get().Invoke(this, std::move(name), delay, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) { World::Get().CancelInvoke(this, name, false); }
void Component::CancelInvoke() { World::Get().CancelInvoke(this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return World::Get().IsInvoking(this, name); }

} // namespace engine
