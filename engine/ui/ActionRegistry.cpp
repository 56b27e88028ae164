/*
 * Keeps a process-wide table of callbacks keyed by component and method name, and runs lists of
 * calls against it. Run looks each call up, resolves its target object, finds the named component
 * on it and invokes the callback through World's SafeCall. Registration has to come first, since
 * an unknown pair is only logged.
 */
#include "engine/ui/ActionRegistry.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include <map>

namespace engine {

namespace {
// Registrations are made once per process by the modules' Register functions and survive resets.
std::map<std::pair<std::string, std::string>, ActionRegistry::Fn, std::less<>>& Table()
{
    static std::map<std::pair<std::string, std::string>, ActionRegistry::Fn, std::less<>> t;
    return t;
}
} // namespace

// Registering a pair again replaces its function. The typed overloads cast the target without a
// check, so the component name must be that of the class itself.
void ActionRegistry::Register(std::string component, std::string method, Fn fn)
{
    Table()[{std::move(component), std::move(method)}] = std::move(fn);
}

bool ActionRegistry::Has(std::string_view component, std::string_view method)
{
    return Table().count({std::string(component), std::string(method)}) > 0;
}

void ActionRegistry::Run(const std::vector<ActionCall>& calls, const Component* owner)
{
    // Copied: a call may change the list it came from (a button re-wired by its own press).
    std::vector<ActionCall> list = calls;
    for (const ActionCall& c : list) {
        std::string what = c.component + "." + c.method;
        auto it = Table().find(std::pair<std::string, std::string>{c.component, c.method});
        if (it == Table().end()) {
            Debug::LogWarning("Unknown action " + what);
            continue;
        }
        // Only an unset target falls back to the owner; one that was set but no longer resolves is
        // reported.
        GameObject* go = c.target.RawId().index != 0 ? c.target.Get() : (owner ? owner->gameObject() : nullptr);
        if (!go) {
            Debug::LogWarning("Action " + what + ": its target object is gone");
            continue;
        }
        Object* target = go;
        if (c.component != "GameObject") {
            target = nullptr;
            for (Component* comp : go->Components())
                if (!comp->IsDestroyRequested() && c.component == comp->TypeName()) {
                    target = comp;
                    break;
                }
            if (!target) {
                Debug::LogWarning("Action " + what + ": " + go->name + " has no " + c.component);
                continue;
            }
        }
        // Copied so that a callback registering the same pair anew does not replace the function
        // while it runs.
        const Fn fn = it->second;
        World::Get().SafeCall(target, c.method.c_str(), [&] { fn(target, c); });
    }
}

} // namespace engine
