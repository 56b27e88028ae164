#pragma once
// A text label: UTF-8 (Chinese, symbols such as "∞"), drawn at its exact on-screen pixel size so it
// stays crisp. The image is rasterised, and the text measured, again only when the text, size,
// width or style changes. A text longer than TextLimit::LABEL_BYTES is cut to it (one warning
// naming the label) before it is laid out.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextRasterizer.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 28;         // reference units
    std::string font;          // font file; "" for the default font
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.f;

    Text() { raycastTarget = false; }
    void Reflect(Fields& f) override;
    void Populate(DrawList2D& list, const Rect& pixelRect, float alpha, float pixelScale) override;

    // The image of the last rasterisation (null before the first draw).
    const TexturePtr& texture() const { return image; }
    // Size the text needs in reference units when laid out without wrapping (or wrapped to `width`);
    // measured once per change of the text, its size or the width.
    Vector2 GetPreferredSize(float width = -1);

private:
    TextRasterRequest RequestFor(const Rect& pixelRect, float pixelScale);
    TexturePtr image;
    TextRasterRequest last;
    bool rasterised = false;
    TextRasterRequest measured;
    Vector2 measuredSize;
    bool hasMeasured = false;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                       {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                                       {"LowerRight", 8}})
ENGINE_ENUM_NAMES(engine::HorizontalWrapMode, {{"Wrap", 0}, {"Overflow", 1}})
ENGINE_ENUM_NAMES(engine::VerticalWrapMode, {{"Truncate", 0}, {"Overflow", 1}})
