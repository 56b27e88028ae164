#pragma once
// Shows a value between minValue and maxValue as a fill; pressing or dragging along it sets the value.
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    float value = 0.f;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Its anchors are set to cover the filled part of its parent.
    Ref<RectTransform> fillRect;
    // Its anchors are set to the value's position along its parent.
    Ref<RectTransform> handleRect;
    // Runs with the new value whenever it changes through SetValue or the pointer.
    Event<float> onValueChanged;

    void Reflect(Fields& f) override;
    // Clamps (and rounds with wholeNumbers), then notifies when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value = Clamp(v); }
    // The value as 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Places the fill and the handle for the current value (the UI system calls it every frame).
    void UpdateVisuals();

    void OnPointerDown(Vector2 position) override { OnDrag(position); }
    void OnDrag(Vector2 position) override;

private:
    float Clamp(float v) const;
    bool Vertical() const { return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom; }
    bool Reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::SliderDirection, {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}})
