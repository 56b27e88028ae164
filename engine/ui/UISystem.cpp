#include "engine/ui/UISystem.h"

#include "engine/core/Statics.h"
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

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

struct PointerTrack {
    Ref<Selectable> pressed;
    Vector2 lastPosition;
    bool startedOverUI = false;
};
PointerTrack& Track()
{
    static PointerTrack t;
    return t;
}
StaticReset g_reset([] { Track() = PointerTrack{}; });

std::vector<Canvas*> RootCanvases()
{
    std::vector<Canvas*> roots;
    for (Canvas* c : World::Get().FindObjectsOfType<Canvas>())
        if (c->IsRoot()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Visit(GameObject* go, const UiPlacement& p, float alpha, bool blocks, std::optional<Rect> clip,
           std::vector<UISystem::Item>& items, std::vector<Selectable*>* widgets)
{
    if (!go->activeInHierarchy() || go->IsDestroyRequested()) return;
    for (Component* c : go->Components()) {
        if (c->IsDestroyRequested() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
            alpha *= g->EffectiveAlpha();
            blocks = blocks && g->blocksRaycasts;
        }
    }
    // A disabled nested canvas hides what it holds.
    if (Canvas* canvas = go->GetComponent<Canvas>(); canvas && !canvas->enabled()) return;

    float pixelScale = p.pixelScale * std::fabs(p.scale.y);
    Rect rect = p.ScreenRect();
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) clip = clip ? clip->Intersect(rect) : rect;
    for (Component* c : go->Components()) {
        if (c->IsDestroyRequested() || !c->enabled()) continue;
        if (auto* slider = dynamic_cast<Slider*>(c)) slider->UpdateVisuals();
        if (auto* sel = dynamic_cast<Selectable*>(c); sel && widgets) widgets->push_back(sel);
        if (auto* g = dynamic_cast<Graphic*>(c)) items.push_back({g, rect, alpha, pixelScale, blocks, clip});
    }
    for (Transform* child : go->transform()->Children()) {
        GameObject* cg = child->gameObject();
        Vector3 s = child->GetLocalScale();
        Visit(cg, p.Child(cg->GetComponent<RectTransform>(), {s.x, s.y}), alpha, blocks, clip, items, widgets);
    }
}

// The widget that handles a press on `g`: the nearest enabled one on its object or above it.
Selectable* HandlerOf(Graphic* g)
{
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
        if (it.blocks && it.graphic->raycastTarget && it.rect.Contains(pos) && (!it.clip || it.clip->Contains(pos)))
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
        Visit(canvas->gameObject(), UiPlacement::ForCanvas(*canvas), 1.f, true, std::nullopt, items, widgets);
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
        t.startedOverUI = hit != nullptr;
        Selectable* s = HandlerOf(hit);
        if (s && s->IsInteractable()) {
            t.pressed = s;
            s->pressed = s->pointerInside = true;
            t.lastPosition = pos;
            Deliver(s, "OnPointerDown", [&] { s->OnPointerDown(pos); });
            // The press handler may have changed the widgets: look again before a same-frame release.
            items.clear();
            Collect(items, nullptr);
        }
    }
    Selectable* s = t.pressed.Get();
    if (!s) {
        t.pressed.Reset();
        return;
    }
    bool inside = HandlerOf(Raycast(items, pos)) == s;
    s->pointerInside = inside;
    if (held && !down && !(pos == t.lastPosition)) {
        t.lastPosition = pos;
        Deliver(s, "OnDrag", [&] { s->OnDrag(pos); });
    }
    if (up) {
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
    for (auto& it : items) it.graphic->stateTint = Color::white();
    for (Selectable* w : widgets)
        if (Graphic* g = w->TargetGraphic()) g->stateTint = g->stateTint * w->StateColor();
    for (Selectable* w : widgets)
        if (auto* toggle = dynamic_cast<Toggle*>(w)) toggle->UpdateMark();
    list.Clear();
    for (auto& it : items) {
        size_t first = list.Quads().size();
        World::Get().SafeCall(it.graphic, "Populate", [&] { it.graphic->Populate(list, it.rect, it.alpha, it.pixelScale); });
        if (it.clip) list.ClipFrom(first, *it.clip);
    }
}

void UISystem::Render() { Fill(DrawList2D::Current()); }

} // namespace engine
