/*
 * Turns a label's fields into a raster request, keeps the resulting image and places it inside the
 * label's rectangle. Populate and GetPreferredSize both build their request with RequestFor and
 * compare it with the last one they used before doing the costly work. They keep separate caches,
 * so measuring never disturbs the drawn image. Colour is no part of the request: it goes on the
 * quad, so a fade needs no new raster.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLimit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Whole pixels from a float that content may have made huge or NaN (-1 for those).
int Pixels(float v)
{
    if (!std::isfinite(v) || v < 0.f || v > 1e7f) return -1;
    // The 0.01 absorbs float error from scaling: 119.995 gives 120, while 119.5 still gives 119.
    return int(std::floor(v + 0.01f));
}

// "/Canvas/Panel/Label": where a label sits, for a log line.
std::string PathOf(const GameObject* go)
{
    std::string path;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->GetParent())
        path.insert(0, "/" + t->gameObject()->name);
    return path;
}
} // namespace

void Text::Reflect(Fields& f)
{
    Graphic::Reflect(f);
    f("text", text);
    f("fontSize", fontSize);
    f("font", font);
    f("fontStyle", fontStyle);
    f("alignment", alignment);
    f("horizontalOverflow", horizontalOverflow);
    f("verticalOverflow", verticalOverflow);
    f("lineSpacing", lineSpacing);
}

TextRasterRequest Text::RequestFor(const Rect& pixelRect, float pixelScale)
{
    // Whatever put it there, a longer text would cost more than a frame to lay out.
    if (text.size() > TextLimit::LABEL_BYTES) TextLimit::Cut(text, "the label " + PathOf(gameObject()));
    TextRasterRequest r;
    r.text = text;
    r.fontPath = font;
    float px = float(fontSize) * pixelScale;
    // Clamped before rounding, so the result fits an int; NaN or infinity gives 1.
    r.pixelSize = std::isfinite(px) ? int(std::lround(std::clamp(px, 1.f, 1e6f))) : 1;
    r.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? Pixels(pixelRect.width) : -1;
    r.maxHeight = verticalOverflow == VerticalWrapMode::Truncate ? Pixels(pixelRect.height) : -1;
    int a = int(alignment);
    r.hAlign = (a >= 0 && a <= 8) ? a % 3 : 0;
    r.style = fontStyle;
    r.lineSpacing = lineSpacing;
    return r;
}

void Text::Populate(DrawList2D& list, const Rect& pixelRect, float alpha, float pixelScale)
{
    if (text.empty()) return;
    TextRasterRequest req = RequestFor(pixelRect, pixelScale);
    if (!rasterised || !(req == last)) {
        if (!image) {
            image = std::make_shared<Texture>();
            image->name = "Text";
            // Drawn one texel per pixel, so sampling must not blur it.
            image->linearFilter = false;
        }
        TextRasterizer::Rasterize(req, *image);
        last = std::move(req);
        rasterised = true;
    }
    if (image->width <= 0 || image->height <= 0) return;
    Color c = DrawColor(alpha);
    if (c.a <= 0.f) return;

    // The anchors run row by row, three to a row: MiddleRight is 5, so h is 2 and v is 1.
    int a = int(alignment);
    if (a < 0 || a > 8) a = 0;
    int h = a % 3, v = a / 3; // v: 0 upper, 1 middle, 2 lower
    float w = float(image->width), ht = float(image->height);
    float x = h == 0 ? pixelRect.x : h == 1 ? pixelRect.x + (pixelRect.width - w) * 0.5f : pixelRect.x + pixelRect.width - w;
    // y grows upwards, so an upper text starts at the rectangle's top edge less the image height.
    float y = v == 2 ? pixelRect.y : v == 1 ? pixelRect.y + (pixelRect.height - ht) * 0.5f : pixelRect.y + pixelRect.height - ht;
    Quad2D q;
    // Whole pixels keep the glyphs sharp.
    q.rect = Rect(std::round(x), std::round(y), w, ht);
    q.color = c;
    q.texture = image;
    list.Add(std::move(q));
}

Vector2 Text::GetPreferredSize(float width)
{
    const Canvas* canvas = Canvas::RootOf(gameObject());
    float scale = canvas ? canvas->PixelScale() : 1.f;
    TextRasterRequest r = RequestFor(Rect(0, 0, width >= 0 ? width * scale : 0, 0), scale);
    if (width < 0) r.wrapWidth = -1;
    // The rectangle passed above has no height, which under Truncate would drop every line, so the
    // limit is lifted here.
    r.maxHeight = -1;
    if (!hasMeasured || !(r == measured)) {
        int w = 0, h = 0;
        TextRasterizer::Measure(r, w, h);
        measured = std::move(r);
        measuredSize = {float(w), float(h)};
        hasMeasured = true;
    }
    // Measured in pixels, returned in reference units: 90 pixels at scale 1.5 give 60.
    return {measuredSize.x / scale, measuredSize.y / scale};
}

} // namespace engine
