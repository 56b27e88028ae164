/*
 * Works through a list of scripted presses, one entry at a time, with `next` as both the position
 * in the list and the count of presses made. At each frame's end the current path is resolved
 * afresh, since scenes and panels may have changed, and the time its widget has been up is added
 * to `upFor`; once that reaches the pause, the press goes to the scripted input. HoldsPointer
 * reads the same state to tell autoplay when to keep off the pointer.
 */
#include "app/PressScript.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/backend/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

#include <string_view>

using namespace engine;

namespace {

// Empty segments are dropped, so "/Canvas//EndUI/" gives {Canvas, EndUI}. The views point into
// `path`, which must outlive them.
std::vector<std::string_view> Segments(std::string_view path)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '/') {
            ++i;
            continue;
        }
        size_t end = path.find('/', i);
        if (end == std::string_view::npos) end = path.size();
        out.push_back(path.substr(i, end - i));
        i = end;
    }
    return out;
}

// Walks every branch that matches the segments; the first widget that is up wins, else the first found.
void Walk(Transform* t, const std::vector<std::string_view>& segs, size_t depth, Selectable*& first, Selectable*& up)
{
    GameObject* go = t->gameObject();
    if (up || go->IsDestroyRequested() || go->name != segs[depth]) return;
    if (depth + 1 == segs.size()) {
        for (Component* c : go->Components())
            if (auto* s = dynamic_cast<Selectable*>(c); s && !s->IsDestroyRequested()) {
                if (!first) first = s;
                if (PressScript::IsUp(s)) {
                    up = s;
                    return;
                }
            }
        return;
    }
    for (Transform* child : t->Children()) Walk(child, segs, depth + 1, first, up);
}

} // namespace

PressScript::PressScript(std::vector<std::string> paths, ScriptedInput* pointer)
    : paths(std::move(paths)), pointer(pointer)
{
}

Selectable* PressScript::Resolve(const std::string& path)
{
    auto segs = Segments(path);
    if (segs.empty()) return nullptr;
    Selectable *first = nullptr, *up = nullptr;
    World& w = World::Get();
    for (Scene* s : {w.ActiveScene(), w.PersistentScene()}) {
        if (!s) continue;
        for (Transform* t : s->RootTransforms()) Walk(t, segs, 0, first, up);
    }
    // A widget that is up in the persistent scene beats one found in the active scene that is not.
    return up ? up : first;
}

bool PressScript::IsUp(const Selectable* widget)
{
    if (!widget || !widget->isActiveAndEnabled() || !widget->IsInteractable()) return false;
    auto* rt = widget->GetComponent<RectTransform>();
    if (!rt) return false;
    return UISystem::WidgetAt(rt->GetScreenRect().center()) == widget;
}

bool PressScript::HoldsPointer() const
{
    // The press and its release take the next frames; what it opens needs a frame to lay out.
    if (sincePress < 3) return true;
    return !Done() && paths[next] != BACK_KEY && IsUp(Resolve(paths[next]));
}

void PressScript::EndFrame()
{
    // Starts at 1000, so nothing is held before the first press; the cap keeps the counter from
    // overflowing in long runs.
    if (sincePress < 1000) ++sincePress;
    if (Done() || !pointer) return;
    if (paths[next] == BACK_KEY) {
        upFor += Time::unscaledDeltaTime;
        // The small margin absorbs float rounding, as thirty steps of 1/60 may add up to just
        // under 0.5.
        if (upFor + 1e-6f < HUMAN_PAUSE) return;
        pointer->PressKey(KeyCode::Escape);
        Debug::Log("Scripted press " + std::to_string(next + 1) + "/" + std::to_string(paths.size()) + ": the back key");
        ++next;
        upFor = 0.f;
        sincePress = 0;
        return;
    }
    Selectable* widget = Resolve(paths[next]);
    if (!IsUp(widget)) {
        // The pause must be unbroken: a widget covered for one frame starts again from zero.
        upFor = 0.f;
        return;
    }
    upFor += Time::unscaledDeltaTime;
    if (upFor + 1e-6f < HUMAN_PAUSE) return;
    // IsUp has already established that the widget and its RectTransform exist.
    Vector2 c = widget->GetComponent<RectTransform>()->GetScreenRect().center();
    pointer->Press(c);
    pointer->Release(c);
    Debug::Log("Scripted press " + std::to_string(next + 1) + "/" + std::to_string(paths.size()) + ": " + paths[next]);
    ++next;
    upFor = 0.f;
    sincePress = 0;
}

void PressScript::WriteSummary(std::string& fields) const
{
    fields += ",\"presses\":" + std::to_string(next);
}
