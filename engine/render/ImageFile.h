#pragma once
// PNG files in and out (through SDL_image).
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ImageFile {
public:
    // An RGBA texture from an image file; null and a log line naming the file when it cannot be read.
    static TexturePtr Load(const std::string& filePath);
    // Writes RGBA pixels (top row first) as PNG; false and a log line on failure.
    static bool SavePng(const std::string& filePath, int width, int height, const std::vector<uint8_t>& rgba);
};

} // namespace engine
