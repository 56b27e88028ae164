/*
 * Turns the screen size into a single layout scale and finds the canvas that a piece of the
 * interface lays out from. Size divides the screen by PixelScale, and nothing is cached, so a
 * resize shows on the next call. IsRoot and RootOf walk the parent chain and do not check whether
 * a canvas is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Canvas::Reflect(Fields& f)
{
    f("scaleMode", scaleMode);
    f("referenceResolution", referenceResolution);
    f("screenMatchMode", screenMatchMode);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("scaleFactor", scaleFactor);
    f("sortingOrder", sortingOrder);
}

float Canvas::PixelScale() const
{
    // Degenerate settings from content fall back to one pixel per unit rather than dividing by zero.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return std::isfinite(scaleFactor) && scaleFactor > 0 ? scaleFactor : 1.f;
    // At least one pixel, so a zero-sized screen cannot send log2 to minus infinity.
    float w = float(std::max(Screen::width, 1)), h = float(std::max(Screen::height, 1));
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1.f;
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(w / referenceResolution.x, h / referenceResolution.y);
    float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.f, 0.f, 1.f);
    // Blending logarithms lets opposite ratios cancel: 2 and 0.5 with match 0.5 give scale 1,
    // where a plain average would give 1.25.
    float logW = std::log2(w / referenceResolution.x), logH = std::log2(h / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

Vector2 Canvas::Size() const
{
    float s = PixelScale();
    return {float(std::max(Screen::width, 1)) / s, float(std::max(Screen::height, 1)) / s};
}

bool Canvas::IsRoot() const
{
    const GameObject* go = gameObject();
    for (const Transform* t = go ? go->transform()->GetParent() : nullptr; t; t = t->GetParent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const GameObject* go)
{
    Canvas* found = nullptr;
    // No early exit: later finds lie higher up, so the topmost canvas wins.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->GetParent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

} // namespace engine
