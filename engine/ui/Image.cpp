/*
 * Turns an image into at most one quad. Populate starts from the whole rectangle, shrinks it to
 * the sprite's proportions if asked, then cuts it for a partial fill. The fill comes last, so its
 * fraction is of the fitted picture and not of the object's rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::Reflect(Fields& f)
{
    Graphic::Reflect(f);
    f("sprite", sprite);
    f("imageType", imageType);
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillAmount", fillAmount);
    f("preserveAspect", preserveAspect);
}

void Image::SetNativeSize()
{
    auto* rt = GetComponent<RectTransform>();
    if (rt && sprite) rt->SetSize({sprite->rect.width, sprite->rect.height});
}

void Image::Populate(DrawList2D& list, const Rect& pixelRect, float alpha, float)
{
    Quad2D q;
    q.rect = pixelRect;
    q.color = DrawColor(alpha);
    if (q.color.a <= 0.f) return;
    if (sprite && sprite->texture) {
        q.texture = sprite->texture;
        q.uv = sprite->UvRect();
        // The size checks keep both divisions away from zero. A square sprite in a 200 by 100
        // rectangle has aspect 1 against 2, so the width becomes 100 and x moves in by 50.
        if (preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0 && q.rect.width > 0 && q.rect.height > 0) {
            float aspect = sprite->rect.width / sprite->rect.height;
            if (q.rect.width / q.rect.height > aspect) {
                float w = q.rect.height * aspect;
                q.rect.x += (q.rect.width - w) * 0.5f;
                q.rect.width = w;
            } else {
                float h = q.rect.width / aspect;
                q.rect.y += (q.rect.height - h) * 0.5f;
                q.rect.height = h;
            }
        }
    }
    if (imageType == ImageType::Filled) {
        // A NaN or infinite amount counts as empty and draws nothing.
        float fill = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.f, 1.f) : 0.f;
        if (fill <= 0.f) return;
        bool fromEnd = fillOrigin == 1;
        if (fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture are cut by the same fraction, so the sprite is cropped and not
            // squashed. At fill 0.25 a 200 wide bar loses 150, and filling from the right moves x
            // by that 150.
            float cut = q.rect.width * (1 - fill), cutUv = q.uv.width * (1 - fill);
            q.rect.width -= cut;
            q.uv.width -= cutUv;
            if (fromEnd) {
                q.rect.x += cut;
                q.uv.x += cutUv;
            }
        } else {
            // Texture rows run from the top, the screen from the bottom.
            float cut = q.rect.height * (1 - fill), cutUv = q.uv.height * (1 - fill);
            q.rect.height -= cut;
            q.uv.height -= cutUv;
            // Keeping the top part raises the rectangle but leaves the texture start alone;
            // keeping the bottom part skips the texture's top rows instead.
            if (fromEnd) q.rect.y += cut;
            else q.uv.y += cutUv;
        }
    }
    list.Add(std::move(q));
}

} // namespace engine
