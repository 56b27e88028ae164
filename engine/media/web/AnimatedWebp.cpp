// The browser records its canvas itself: no WebP encoder in the browser build.
#include "engine/media/AnimatedWebp.h"

#include "engine/core/Debug.h"

namespace engine {

// Empty, but it must be a complete type where the destructor is defined, since unique_ptr deletes
// it there.
struct AnimatedWebp::Impl {};

bool AnimatedWebp::Available() { return false; }

// Starts out failed and leaves `impl` null; the other methods here never use it.
AnimatedWebp::AnimatedWebp(int width, int height, int frameMs, float quality)
    : width(width), height(height), frameMs(frameMs), quality(quality), failed(true)
{
    (void)this->frameMs;
    (void)this->quality;
}

AnimatedWebp::~AnimatedWebp() = default;

// Counts nothing, so FrameCount() stays 0.
bool AnimatedWebp::AddFrame(const std::vector<uint8_t>&, int, int) { return false; }

bool AnimatedWebp::Save(const std::string& file)
{
    Debug::LogError("Clip: " + file + " (" + std::to_string(width) + "x" + std::to_string(height) +
                    ") not written: this build has no WebP encoder");
    return false;
}

// Sets only `error`; the size and frame outputs keep their values.
bool AnimatedWebp::Read(const std::string&, int&, int&, std::vector<AnimationFrame>&, std::string& error)
{
    error = "this build has no WebP decoder";
    return false;
}

} // namespace engine
