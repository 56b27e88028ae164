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
    const std::vector<Quad2D>& Quads() const { return quads; }

private:
    std::vector<Quad2D> quads;
};

} // namespace engine
