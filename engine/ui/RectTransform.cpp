/*
 * Computes rectangles from anchors, pivot and size by laying out from the root canvas down to the
 * object. Place collects the ancestors, ForCanvas gives the starting placement, and Child is
 * applied once per level below it. rect and GetScreenRect run that whole chain on every call, so
 * they reflect current values but cost more the deeper the object sits. The setters only change
 * anchoredPosition and sizeDelta, which the next query picks up.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {
// Each axis has its own factor, and a pivot outside 0..1 extrapolates beyond the anchors.
Vector2 LerpUnclamped(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 ScaleOf(const GameObject* go)
{
    Vector3 s = go->transform()->GetLocalScale();
    return {s.x, s.y};
}
} // namespace

void RectTransform::Reflect(Fields& f)
{
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

void RectTransform::SetOffsetMin(Vector2 value)
{
    Vector2 delta = value - offsetMin();
    sizeDelta -= delta;
    // The pivot shifts by the share of the change that holds the other corner still. With size
    // 100, pivot 0.5 and position 0, moving the offset from -50 to -70 gives size 120 and position
    // -10, so the upper corner stays at 50.
    anchoredPosition += Mul(delta, Vector2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsetMax(Vector2 value)
{
    Vector2 delta = value - offsetMax();
    sizeDelta += delta;
    anchoredPosition += Mul(delta, pivot);
}

void RectTransform::SetSize(Vector2 size)
{
    Rect r = rect();
    // Adds the difference because sizeDelta excludes the anchor span: with span 300 and sizeDelta
    // -20 the size is 280, and asking for 200 gives sizeDelta -100.
    sizeDelta += Vector2{size.x - r.width, size.y - r.height};
}

Rect UiPlacement::ScreenRect() const
{
    float x0 = (origin.x + scale.x * local.x) * pixelScale;
    float y0 = (origin.y + scale.y * local.y) * pixelScale;
    float x1 = (origin.x + scale.x * (local.x + local.width)) * pixelScale;
    float y1 = (origin.y + scale.y * (local.y + local.height)) * pixelScale;
    return Rect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
}

UiPlacement UiPlacement::Child(const RectTransform* rt, Vector2 localScale) const
{
    // An object without a RectTransform is stretched over its parent.
    Vector2 aMin = rt ? rt->anchorMin : Vector2{0, 0};
    Vector2 aMax = rt ? rt->anchorMax : Vector2{1, 1};
    Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    Vector2 pos = rt ? rt->anchoredPosition : Vector2{};
    Vector2 delta = rt ? rt->sizeDelta : Vector2{};

    Vector2 parentMin{local.x, local.y};
    Vector2 parentSize{local.width, local.height};
    Vector2 anchorMinPt = parentMin + RectTransform::Mul(aMin, parentSize);
    Vector2 anchorMaxPt = parentMin + RectTransform::Mul(aMax, parentSize);
    // With anchors 0 and 1 in a 720 wide parent, a delta of -20 gives a width of 700.
    Vector2 size = anchorMaxPt - anchorMinPt + delta;
    Vector2 pivotPt = LerpUnclamped(anchorMinPt, anchorMaxPt, pivot) + pos;

    UiPlacement c;
    // The pivot point is scaled by the parent's scale only. The object's own scale enters c.scale,
    // so it acts about its pivot and reaches its children, while local stays unscaled.
    c.origin = origin + RectTransform::Mul(scale, pivotPt);
    c.scale = RectTransform::Mul(scale, localScale);
    c.local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    c.pixelScale = pixelScale;
    return c;
}

UiPlacement UiPlacement::ForCanvas(const Canvas& canvas)
{
    UiPlacement p;
    Vector2 size = canvas.Size();
    // The pivot is the screen centre, which puts the lower-left corner at 0,0.
    p.origin = size * 0.5f;
    p.local = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    p.pixelScale = canvas.PixelScale();
    return p;
}

bool RectTransform::Place(const GameObject* go, UiPlacement& out)
{
    // Chain from the object up to its root canvas, then lay out downwards.
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->GetParent()) {
        chain.push_back(t->gameObject());
        // A nested canvas does not end the walk; it is laid out like any other object.
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->IsRoot()) {
            root = c;
            break;
        }
    }
    if (!root) return false;
    UiPlacement p = UiPlacement::ForCanvas(*root);
    // Starts just below the last entry, the root canvas, which ForCanvas has already placed, so
    // the canvas's own RectTransform and scale are not applied.
    for (size_t i = chain.size() - 1; i-- > 0;)
        p = p.Child(chain[i]->GetComponent<RectTransform>(), ScaleOf(chain[i]));
    out = p;
    return true;
}

Rect RectTransform::rect() const
{
    UiPlacement p;
    if (Place(gameObject(), p)) return p.local;
    // Outside a canvas the parent is an empty rectangle at the origin.
    UiPlacement empty;
    empty.local = Rect();
    // The anchors span nothing here, so the size is sizeDelta itself.
    return empty.Child(this, {1, 1}).local;
}

Rect RectTransform::GetScreenRect() const
{
    UiPlacement p;
    return Place(gameObject(), p) ? p.ScreenRect() : Rect();
}

} // namespace engine
