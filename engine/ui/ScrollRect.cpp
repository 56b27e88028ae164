/*
 * Scrolls by changing the content's anchoredPosition.y, which ScrollBy holds between 0 and
 * ScrollRange. A press records the finger and the offset, and each drag works from that pair.
 * LateUpdate fits the content height first and clamps second, because the range depends on the
 * height.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollRect::Reflect(Fields& f)
{
    Selectable::Reflect(f);
    f("content", content);
}

void ScrollRect::FitContent()
{
    RectTransform* rt = content.Get();
    if (!rt) return;
    float width = rt->rect().width;
    float height = 0;
    // Text is measured at the content's width, even on a child whose own rectangle is narrower.
    auto measure = [&](GameObject* go) {
        if (auto* text = go->GetComponent<Text>(); text && text->enabled())
            height = std::max(height, text->GetPreferredSize(width).y);
    };
    measure(rt->gameObject());
    for (Transform* child : rt->transform()->Children())
        if (child->gameObject()->activeSelf()) measure(child->gameObject());
    auto* own = gameObject()->GetComponent<RectTransform>();
    // Never shorter than the view, so short texts stay at the top.
    if (own) height = std::max(height, own->rect().height);
    // Removing the anchors' share makes the final height come out right for stretched content too;
    // with equal anchors the span is 0.
    float span = rt->rect().height - rt->sizeDelta.y; // what the anchors alone give
    rt->sizeDelta.y = height - span;
}

float ScrollRect::ScrollRange() const
{
    const RectTransform* rt = content.Get();
    auto* own = gameObject()->GetComponent<RectTransform>();
    if (!rt || !own) return 0;
    return std::max(0.f, rt->rect().height - own->rect().height);
}

float ScrollRect::NormalizedPosition() const
{
    float range = ScrollRange();
    const RectTransform* rt = content.Get();
    return rt && range > 0 ? std::clamp(rt->anchoredPosition.y / range, 0.f, 1.f) : 0.f;
}

void ScrollRect::ScrollBy(float units)
{
    RectTransform* rt = content.Get();
    if (!rt) return;
    float y = rt->anchoredPosition.y + units;
    // A clamp would let NaN through, so a broken offset returns to the top.
    if (!std::isfinite(y)) y = 0;
    rt->anchoredPosition.y = std::clamp(y, 0.f, ScrollRange());
}

void ScrollRect::LateUpdate()
{
    FitContent();
    // Moves nothing by itself but clamps again: if the range shrinks from 300 to 100, an offset of
    // 250 becomes 100.
    ScrollBy(0);
}

float ScrollRect::PixelScale() const
{
    const Canvas* canvas = Canvas::RootOf(gameObject());
    float s = canvas ? canvas->PixelScale() : 1.f;
    // OnDrag divides by this, so it must stay above zero.
    return s > 0 ? s : 1.f;
}

void ScrollRect::OnPointerDown(Vector2 position)
{
    dragStart = position;
    startOffset = content ? content->anchoredPosition.y : 0.f;
}

void ScrollRect::OnDrag(Vector2 position)
{
    RectTransform* rt = content.Get();
    if (!rt || !IsInteractable()) return;
    // Dragging up (y grows) pulls the content up, showing what is below.
    float units = (position.y - dragStart.y) / PixelScale();
    // Restarting from the pressed offset keeps drags from adding up. At scale 2, a finger 100
    // pixels above its start means 50 units from startOffset, however many drag calls came
    // between.
    rt->anchoredPosition.y = startOffset;
    ScrollBy(units);
}

} // namespace engine
