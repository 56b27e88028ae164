/*
 * Moves pixels between image files and tightly packed RGBA memory, using SDL surfaces as the step
 * between. Load decodes, converts and copies into a new Texture; SavePng wraps the caller's pixels
 * and encodes them.
 */
#include "engine/render/ImageFile.h"

#include "engine/core/Debug.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

TexturePtr ImageFile::Load(const std::string& filePath)
{
    SDL_Surface* src = IMG_Load(filePath.c_str());
    if (!src) {
        Debug::LogError("Image \"" + filePath + "\" could not be read: " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    // The decoded surface is no longer needed whether or not the conversion worked, so freeing it
    // before the check covers both paths.
    SDL_FreeSurface(src);
    if (!rgba) {
        Debug::LogError("Image \"" + filePath + "\" could not be converted: " + SDL_GetError());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->name = filePath;
    tex->width = rgba->w;
    tex->height = rgba->h;
    tex->pixels.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4, while the texture has no
    // padding: at width 3 each row takes exactly 12 bytes.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(tex->pixels.data() + size_t(y) * size_t(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}

bool ImageFile::SavePng(const std::string& filePath, int width, int height, const std::vector<uint8_t>& rgba)
{
    // A buffer larger than needed is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Debug::LogError("Screenshot \"" + filePath + "\" not written: no pixels");
        return false;
    }
    // The surface borrows the caller's buffer without copying it, and freeing the surface leaves
    // the buffer alone. The const_cast is there because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Debug::LogError("Screenshot \"" + filePath + "\" not written: " + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, filePath.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Debug::LogError("Screenshot \"" + filePath + "\" not written: " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
