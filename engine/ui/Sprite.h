#pragma once
// A picture for the user interface: a texture and the part of it to show.
#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

class Sprite {
public:
    std::string name;
    TexturePtr texture;
    Rect rect; // pixels of the texture, origin at its top-left

    // A sprite showing the whole texture.
    static std::shared_ptr<Sprite> FromTexture(TexturePtr texture, std::string name);
    // The shown part as texture coordinates, v from the top.
    Rect UvRect() const;
    // Teaches Resources to load sprites from .png files (through the texture loader).
    static void RegisterLoader();
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace engine
