#pragma once
// Screen-space quads for the user interface, filled by the UI each frame and drawn by the
// renderer over the 3D scene in the order added.
#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

#include <vector>

namespace engine {

struct Quad2D {
    Rect rect;                   // pixels, origin bottom-left
    Color color;                 // multiplies the texture; alpha includes group opacity
    TexturePtr texture;          // null: a plain colour
    Rect uv{0, 0, 1, 1};         // part of the texture, v from the top
};

class DrawList2D {
public:
    static DrawList2D& Current();
    void Add(Quad2D q) { quads.push_back(std::move(q)); }
    void Clear() { quads.clear(); }
    // Cuts the quads from index `first` on to `clip` (pixels), their texture coordinates with them;
    // those wholly outside are dropped.
    void ClipFrom(size_t first, const Rect& clip)
    {
        size_t out = first;
        for (size_t i = first; i < quads.size(); ++i) {
            Quad2D q = quads[i];
            Rect r = q.rect.Intersect(clip);
            if (r.width <= 0 || r.height <= 0 || q.rect.width <= 0 || q.rect.height <= 0) continue;
            // u runs with x; v runs from the top, against y.
            float du = q.uv.width / q.rect.width, dv = q.uv.height / q.rect.height;
            q.uv = {q.uv.x + (r.x - q.rect.x) * du, q.uv.y + (q.rect.y + q.rect.height - (r.y + r.height)) * dv,
                    r.width * du, r.height * dv};
            q.rect = r;
            quads[out++] = std::move(q);
        }
        quads.resize(out);
    }
    const std::vector<Quad2D>& Quads() const { return quads; }

private:
    std::vector<Quad2D> quads;
};

} // namespace engine
