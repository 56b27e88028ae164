/*
 * Builds sprites from textures, works out which part of a texture to sample, and lets Resources
 * make a sprite out of a .png by way of the texture loader.
 */
#include "engine/ui/Sprite.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr texture, std::string name)
{
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // The size is read here because the texture is moved from on the next line.
    if (texture) s->rect = Rect(0, 0, float(texture->width), float(texture->height));
    s->texture = std::move(texture);
    return s;
}

Rect Sprite::UvRect() const
{
    // A texture without a size gives the full 0..1 range instead of a division by zero.
    if (!texture || texture->width <= 0 || texture->height <= 0) return Rect(0, 0, 1, 1);
    float w = float(texture->width), h = float(texture->height);
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

void Sprite::RegisterLoader()
{
    Resources::RegisterLoader<Sprite>({".png"}, [](const std::string&, const std::string& resourcePath) -> std::shared_ptr<Sprite> {
        // The texture loader owns decoding; a sprite shares the cached texture of the same file.
        auto texture = Resources::Load<Texture>(resourcePath);
        if (!texture) return nullptr;
        std::string name = resourcePath;
        if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
        return FromTexture(texture, name);
    });
}

} // namespace engine
