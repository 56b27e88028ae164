#pragma once
// An RGBA8 image kept on the CPU; the renderer uploads it when its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4, rows from the top
    bool linearFilter = true;

    void MarkChanged() { ++version; }
    uint64_t Version() const { return version; }

private:
    uint64_t version = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
