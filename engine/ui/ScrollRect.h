#pragma once
// A scroll view: dragging over it moves its content vertically, between the content's top at the
// view's top and the content's bottom at the view's bottom. The content's height follows the
// tallest text laid out in it (its own Text or the Text of an active child), wrapped to its width,
// so a long text can always be read to its end. Put a RectMask2D beside it to clip the content.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ScrollRect : public Selectable {
    ENGINE_COMPONENT(ScrollRect)
public:
    // Top-anchored content (pivot y 1): anchoredPosition.y is how far it is scrolled, in units.
    Ref<RectTransform> content;

    ScrollRect() { transition = SelectableTransition::None; }
    void Reflect(Fields& f) override;

    // Sizes the content to its text and keeps the position in range.
    void LateUpdate() override;
    // Moves the content up by `units` (negative: down), kept in range.
    void ScrollBy(float units);
    // How far the content can move: its height beyond the view's, at least 0.
    float ScrollRange() const;
    // 0 at the top, 1 at the bottom (0 when nothing can scroll).
    float NormalizedPosition() const;
    // Sets the content height from its text (also run by LateUpdate).
    void FitContent();

    void OnPointerDown(Vector2 position) override;
    void OnDrag(Vector2 position) override;

private:
    float PixelScale() const;
    Vector2 dragStart;
    float startOffset = 0;
};

} // namespace engine
