#pragma once
// The rectangle of a user-interface object, placed relative to its parent's rectangle.
//
// All values are in reference-resolution units with y up. The anchors are fractions of the parent's
// rectangle; the pivot is a fraction of this rectangle. `anchoredPosition` moves the pivot away from
// the anchor point (the anchors blended by the pivot); `sizeDelta` is what the size adds to the span
// between the anchors (so with equal anchors it is the size). The object's transform contributes
// its local scale, about the pivot; its position and rotation are not used by the layout.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

namespace engine {

class Canvas;

// Where a rectangle sits in canvas units: a point p relative to the pivot lands at origin + scale * p.
struct UiPlacement {
    Vector2 origin;
    Vector2 scale{1, 1};
    Rect local;          // relative to the pivot, unscaled
    float pixelScale = 1; // pixels per canvas unit of the root canvas

    // The rectangle in pixels, origin bottom-left (flipped scales give a positive size).
    Rect ScreenRect() const;
    // Placement of a child laid out with `rt` (null: stretched over this rectangle) and `localScale`.
    UiPlacement Child(const class RectTransform* rt, Vector2 localScale) const;
    // Placement of a root canvas.
    static UiPlacement ForCanvas(const Canvas& canvas);
};

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    void Reflect(Fields& f) override;

    // Lower-left corner relative to the lower-left anchor; setting it keeps the upper-right corner.
    Vector2 offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
    void SetOffsetMin(Vector2 value);
    // Upper-right corner relative to the upper-right anchor; setting it keeps the lower-left corner.
    Vector2 offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y}); }
    void SetOffsetMax(Vector2 value);
    // Sets the size keeping the anchors, the pivot and the pivot's position.
    void SetSize(Vector2 size);

    // This rectangle relative to its pivot, unscaled, in reference units: rect().width and height are
    // the object's size. Outside a canvas the parent counts as an empty rectangle.
    Rect rect() const;
    // The rectangle on screen in pixels, origin bottom-left, scale included.
    Rect GetScreenRect() const;
    // Whole placement (null result when the object is not under a root canvas).
    static bool Place(const GameObject* go, UiPlacement& out);

    static Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

} // namespace engine
