/*
 * Walks the canvases to find what is drawn where, and uses that list both to route the pointer and
 * to draw. The walk yields graphics in drawing order with their rectangles, alpha and clip; a
 * press searches it backwards for the topmost graphic, then climbs to the widget that handles it.
 * That widget is held in static tracking state until release, so drags and the click go to it.
 * Rendering first advances the press motions, then collects again, resets and reapplies the tints,
 * and lets the graphics add their quads.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCues.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

struct PointerTrack {
    Ref<Selectable> pressed;
    Vector2 lastPosition;
    bool startedOverUI = false;
    std::vector<Ref<Selectable>> moving; // widgets whose press motion is not at rest
};
PointerTrack& Track()
{
    static PointerTrack t;
    return t;
}
StaticReset g_reset([] { Track() = PointerTrack{}; });

void StartMotion(Selectable* s)
{
    // A widget listed twice would advance its motion twice per frame.
    auto& moving = Track().moving;
    for (auto& r : moving)
        if (r.Get() == s) return;
    moving.emplace_back(s);
}

// Drawn positions of a subtree whose widget is in its press motion: x -> k * x + t (pixels).
struct PressMap {
    float k = 1.f;
    Vector2 t;
    Vector2 Apply(Vector2 p) const { return {k * p.x + t.x, k * p.y + t.y}; }
    Rect Apply(const Rect& r) const
    {
        Vector2 lo = Apply(Vector2{r.x, r.y});
        return {lo.x, lo.y, r.width * k, r.height * k};
    }
    // This map followed by a scale of `f` about `centre` (a drawn position).
    PressMap Then(float f, Vector2 centre) const { return {k * f, {f * t.x + (1 - f) * centre.x, f * t.y + (1 - f) * centre.y}}; }
};

std::vector<Canvas*> RootCanvases()
{
    std::vector<Canvas*> roots;
    for (Canvas* c : World::Get().FindObjectsOfType<Canvas>())
        if (c->IsRoot()) roots.push_back(c);
    // Ascending, so higher orders are drawn later and hit first; the stable sort keeps equal ones
    // in the order they were found.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// alpha, blocks, clip and press are passed by value, so what one object changes reaches its
// children but not its siblings. Items come out parent first.
void Visit(GameObject* go, const UiPlacement& p, float alpha, bool blocks, std::optional<Rect> clip, PressMap press,
           std::vector<UISystem::Item>& items, std::vector<Selectable*>* widgets)
{
    if (!go->activeInHierarchy() || go->IsDestroyRequested()) return;
    // Groups are read in a pass of their own, so their place among the object's components does
    // not matter.
    for (Component* c : go->Components()) {
        if (c->IsDestroyRequested() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
            alpha *= g->EffectiveAlpha();
            blocks = blocks && g->blocksRaycasts;
        }
    }
    // A disabled nested canvas hides what it holds.
    if (Canvas* canvas = go->GetComponent<Canvas>(); canvas && !canvas->enabled()) return;

    // Taken without the press motion, so hit areas and clips do not shift while a widget shrinks.
    Rect hit = p.ScreenRect();
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) clip = clip ? clip->Intersect(hit) : hit;
    for (Component* c : go->Components())
        if (auto* sel = dynamic_cast<Selectable*>(c); sel && !c->IsDestroyRequested() && c->enabled() && sel->PressFeedback() != 1.f) {
            // The widget scales about the centre it is drawn at. With a centre at x = 100 and
            // feedback 0.9, k is 0.9 and t.x is 10: 100 stays put and 50 moves to 55.
            Rect drawn = press.Apply(hit);
            press = press.Then(sel->PressFeedback(), {drawn.x + drawn.width * 0.5f, drawn.y + drawn.height * 0.5f});
        }
    Rect rect = press.Apply(hit);
    float pixelScale = p.pixelScale * std::fabs(p.scale.y) * press.k;
    for (Component* c : go->Components()) {
        if (c->IsDestroyRequested() || !c->enabled()) continue;
        // Done before the children are visited, so a fill or handle below the slider is placed for
        // the current value in this same walk.
        if (auto* slider = dynamic_cast<Slider*>(c)) slider->UpdateVisuals();
        if (auto* sel = dynamic_cast<Selectable*>(c); sel && widgets) widgets->push_back(sel);
        if (auto* g = dynamic_cast<Graphic*>(c)) items.push_back({g, rect, alpha, pixelScale, blocks, clip, hit});
    }
    for (Transform* child : go->transform()->Children()) {
        GameObject* cg = child->gameObject();
        Vector3 s = child->GetLocalScale();
        Visit(cg, p.Child(cg->GetComponent<RectTransform>(), {s.x, s.y}), alpha, blocks, clip, press, items, widgets);
    }
}

// The widget that handles a press on `g`: the nearest enabled one on its object or above it.
Selectable* HandlerOf(Graphic* g)
{
    // Returns a widget even when it is not interactable, so a disabled button stops the press from
    // reaching one above it. The search ends at the root canvas.
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->GetParent()) {
        for (Component* c : t->gameObject()->Components())
            if (auto* s = dynamic_cast<Selectable*>(c); s && !s->IsDestroyRequested() && s->isActiveAndEnabled()) return s;
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>(); canvas && canvas->IsRoot()) break;
    }
    return nullptr;
}

Graphic* Raycast(const std::vector<UISystem::Item>& items, Vector2 pos)
{
    for (size_t i = items.size(); i-- > 0;) {
        const auto& it = items[i];
        if (it.blocks && it.graphic->raycastTarget && it.hit.Contains(pos) && (!it.clip || it.clip->Contains(pos)))
            return it.graphic;
    }
    return nullptr;
}

template <class F>
void Deliver(Selectable* s, const char* what, F&& fn)
{
    World::Get().SafeCall(s, what, std::forward<F>(fn));
}

} // namespace

UISystem& UISystem::Get()
{
    static UISystem system;
    return system;
}

void UISystem::Collect(std::vector<Item>& items, std::vector<Selectable*>* widgets)
{
    for (Canvas* canvas : RootCanvases())
        Visit(canvas->gameObject(), UiPlacement::ForCanvas(*canvas), 1.f, true, std::nullopt, PressMap{}, items, widgets);
}

Graphic* UISystem::RaycastAt(Vector2 position)
{
    std::vector<Item> items;
    Collect(items, nullptr);
    return Raycast(items, position);
}

Selectable* UISystem::WidgetAt(Vector2 position) { return HandlerOf(RaycastAt(position)); }

bool UISystem::IsPointerOverUI()
{
    Vector3 m = Input::mousePosition();
    return RaycastAt({m.x, m.y}) != nullptr;
}

bool UISystem::PressStartedOverUI() { return Track().startedOverUI; }

void UISystem::PollInput()
{
    PointerTrack& t = Track();
    bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0), up = Input::GetMouseButtonUp(0);
    if (!down && !held && !up && !t.pressed) return;
    Vector3 m = Input::mousePosition();
    Vector2 pos{m.x, m.y};

    std::vector<Item> items;
    Collect(items, nullptr);
    if (down) {
        if (Selectable* old = t.pressed.Get()) old->pressed = old->pointerInside = false;
        t.pressed.Reset();
        Graphic* hit = Raycast(items, pos);
        // Set for any graphic that was hit, with or without a widget, and kept until the next
        // press.
        t.startedOverUI = hit != nullptr;
        Selectable* s = HandlerOf(hit);
        if (s && s->IsInteractable()) {
            t.pressed = s;
            // Set before the handler runs, so it already sees the widget as pressed.
            s->pressed = s->pointerInside = true;
            t.lastPosition = pos;
            if (s->pressScale != 1.f) StartMotion(s);
            UiCues::Raise(s->pressCue);
            Deliver(s, "OnPointerDown", [&] { s->OnPointerDown(pos); });
            // The press handler may have changed the widgets: look again before a same-frame release.
            items.clear();
            Collect(items, nullptr);
        }
    }
    // Asked through the Ref, since a handler may have destroyed the widget meanwhile.
    Selectable* s = t.pressed.Get();
    if (!s) {
        t.pressed.Reset();
        return;
    }
    bool inside = HandlerOf(Raycast(items, pos)) == s;
    s->pointerInside = inside;
    // The press itself already delivered its position, so a drag needs a later frame and a move.
    // It goes on outside the widget too.
    if (held && !down && !(pos == t.lastPosition)) {
        t.lastPosition = pos;
        Deliver(s, "OnDrag", [&] { s->OnDrag(pos); });
    }
    if (up) {
        // Cleared before the click, so its handler sees the press as over. Releasing outside the
        // widget gives no click.
        s->pressed = s->pointerInside = false;
        t.pressed.Reset();
        if (inside && s->isActiveAndEnabled() && s->IsInteractable()) Deliver(s, "OnPointerClick", [&] { s->OnPointerClick(); });
    }
}

void UISystem::Fill(DrawList2D& list)
{
    std::vector<Item> items;
    std::vector<Selectable*> widgets;
    Collect(items, &widgets);
    // Tints multiply and last between frames: without the reset 0.78 would become about 0.61 on
    // the second frame, and a toggle's mark, which UpdateMark only hides, would not come back.
    for (auto& it : items) it.graphic->stateTint = Color::white();
    for (Selectable* w : widgets)
        if (Graphic* g = w->TargetGraphic()) g->stateTint = g->stateTint * w->StateColor();
    for (Selectable* w : widgets)
        if (auto* toggle = dynamic_cast<Toggle*>(w)) toggle->UpdateMark();
    list.Clear();
    for (auto& it : items) {
        // Remembers where this graphic's quads begin, so its clip leaves earlier ones alone.
        size_t first = list.Quads().size();
        World::Get().SafeCall(it.graphic, "Populate", [&] { it.graphic->Populate(list, it.rect, it.alpha, it.pixelScale); });
        if (it.clip) list.ClipFrom(first, *it.clip);
    }
}

void UISystem::Punch(Selectable* widget)
{
    if (!widget || widget->pressScale == 1.f) return;
    widget->Punch();
    StartMotion(widget);
}

void UISystem::AdvancePressMotions(float dt)
{
    auto& moving = Track().moving;
    std::erase_if(moving, [&](Ref<Selectable>& r) {
        Selectable* s = r.Get();
        return !s || s->IsDestroyRequested() || !s->AdvancePressMotion(dt);
    });
}

void UISystem::Render()
{
    // Real time: the press motion keeps its pace behind a slowed-down game.
    AdvancePressMotions(Time::unscaledDeltaTime);
    // Drawn after the motions advance, so the scale shown is this frame's.
    Fill(DrawList2D::Current());
}

} // namespace engine
