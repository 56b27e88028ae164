#pragma once
// The root of a user interface drawn over the screen. Layout is in reference-resolution units;
// the canvas maps them to pixels with one scale factor taken from the screen size.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize takes the scale from the screen: blending the width and height ratios
// (matchWidthOrHeight), or Expand: the smaller ratio, so the whole reference area is always on
// screen and a screen of another shape only adds room along one axis.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height; between, the two ratios are blended logarithmically.
    float matchWidthOrHeight = 0.f;
    // Pixels per unit in ConstantPixelSize mode.
    float scaleFactor = 1.f;
    // Root canvases draw in ascending order; equal orders draw in creation order.
    int sortingOrder = 0;

    void Reflect(Fields& f) override;

    // Pixels per reference unit for the current screen size.
    float PixelScale() const;
    // Size of the canvas in reference units (the screen divided by PixelScale()).
    Vector2 Size() const;
    // True when no ancestor carries a Canvas: only root canvases lay out from the screen.
    bool IsRoot() const;
    // The root canvas this object belongs to, or null.
    static Canvas* RootOf(const GameObject* go);
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}})
ENGINE_ENUM_NAMES(engine::ScreenMatchMode, {{"MatchWidthOrHeight", 0}, {"Expand", 1}})
