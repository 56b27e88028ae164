/*
 * Keeps a number inside a range and converts it both ways between a value and a position on
 * screen. A press or drag is turned into a 0..1 fraction along the track, which becomes a value
 * that is clamped, stored, shown and then announced. Going back, the stored value becomes a
 * fraction that sets the anchors of the fill and the handle.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Reflect(Fields& f)
{
    Selectable::Reflect(f);
    f("value", value);
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("wholeNumbers", wholeNumbers);
    f("direction", direction);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
}

float Slider::Clamp(float v) const
{
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, so a NaN or infinite input becomes the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v)
{
    float c = Clamp(v);
    if (c == value) return;
    value = c;
    // The anchors move first, so listeners find the slider already showing the new value.
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const
{
    // Written as a negation so that NaN bounds also give 0, as does an empty range.
    if (!(std::fabs(maxValue - minValue) > 1e-6f)) return 0.f;
    // Swapped bounds work too: from 10 to 0, a value of 4 gives (4 - 10) / (0 - 10) = 0.6.
    float t = (Clamp(value) - minValue) / (maxValue - minValue);
    return std::clamp(t, 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f)); }

void Slider::UpdateVisuals()
{
    float t = normalizedValue();
    int axis = Vertical() ? 1 : 0;
    auto set = [axis](Vector2& v, float x) { (axis ? v.y : v.x) = x; };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo = fill->anchorMin, hi = fill->anchorMax;
        if (Reversed()) {
            set(lo, 1 - t);
            set(hi, 1);
        } else {
            set(lo, 0);
            set(hi, t);
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        float p = Reversed() ? 1 - t : t;
        Vector2 lo = handle->anchorMin, hi = handle->anchorMax;
        set(lo, p);
        set(hi, p);
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::OnDrag(Vector2 position)
{
    if (!IsInteractable()) return;
    // Measured along the area the fill moves in, else along the slider itself.
    Rect area;
    const RectTransform* fill = fillRect.Get();
    const Transform* parent = fill ? fill->transform()->GetParent() : nullptr;
    if (parent && parent->gameObject()->GetComponent<RectTransform>())
        area = parent->gameObject()->GetComponent<RectTransform>()->GetScreenRect();
    else if (auto* own = GetComponent<RectTransform>())
        area = own->GetScreenRect();
    float len = Vertical() ? area.height : area.width;
    if (!(len > 0)) return;
    float t = Vertical() ? (position.y - area.y) / len : (position.x - area.x) / len;
    // Right to left, a press a quarter of the way from the left edge gives 1 - 0.25 = 0.75.
    if (Reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

} // namespace engine
