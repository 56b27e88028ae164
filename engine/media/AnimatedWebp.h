#pragma once
// Animated WebP files (through libwebp): frames of RGBA pixels written one by one at a fixed size
// and pace, and read back whole.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimationFrame {
    std::vector<uint8_t> rgba; // width * height * 4, top row first
    int timestampMs = 0;       // when the frame starts showing
};

class AnimatedWebp {
public:
    // An encoder for `width` x `height` frames shown `frameMs` each, lossy at `quality` (0-100).
    AnimatedWebp(int width, int height, int frameMs, float quality = 75.f);
    ~AnimatedWebp();
    AnimatedWebp(const AnimatedWebp&) = delete;
    AnimatedWebp& operator=(const AnimatedWebp&) = delete;

    // Adds a frame of `srcWidth` x `srcHeight` RGBA pixels (top row first), scaled to the clip's
    // size. False (logged once) when the encoder refused it; later frames are then ignored.
    bool AddFrame(const std::vector<uint8_t>& rgba, int srcWidth, int srcHeight);
    int FrameCount() const { return frames; }
    // Writes the file (through a temporary beside it, so a half-written clip is never left under
    // its name); false with a log line.
    bool Save(const std::string& file);

    // Every frame of an animated WebP file, composed at the file's size; false with `error`.
    static bool Read(const std::string& file, int& width, int& height, std::vector<AnimationFrame>& out,
                     std::string& error);
    // Whether this build can write clips (not in the browser).
    static bool Available();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    int width, height, frameMs, frames = 0;
    float quality;
    bool failed = false;
};

} // namespace engine
