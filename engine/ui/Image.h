#pragma once
// A sprite or a plain colour filling the object's rectangle, optionally only partly (a fill bar).
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    SpritePtr sprite; // none: a plain colour
    ImageType imageType = ImageType::Simple; // "type" names the component in content
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0: from the left (or bottom), 1: from the right (or top).
    int fillOrigin = 0;
    // Shown part of a Filled image, 0..1.
    float fillAmount = 1.f;
    // Keeps the sprite's proportions, centred in the rectangle.
    bool preserveAspect = false;

    void Reflect(Fields& f) override;
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Populate(DrawList2D& list, const Rect& pixelRect, float alpha, float pixelScale) override;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, {{"Simple", 0}, {"Filled", 1}})
ENGINE_ENUM_NAMES(engine::FillMethod, {{"Horizontal", 0}, {"Vertical", 1}})
