#pragma once
// A peak limiter for the final mix. A sample frame that would pass the ceiling turns the gain down
// at once, just enough; the gain then recovers towards 1 with the release time once the loud part
// is over. With the gain at rest, frames below the ceiling pass unchanged, so a mix that leaves
// headroom is never touched. Anything not finite comes out as silence.
namespace engine {

class MixLimiter {
public:
    explicit MixLimiter(int sampleRate = 44100, float ceiling = 0.95f, float releaseSeconds = 0.15f);

    // Limits `frames` interleaved frames of `channels` samples in place.
    void Process(float* samples, int frames, int channels);

    float Ceiling() const { return ceiling; }
    // The gain now (1 at rest).
    float Gain() const { return 1.f - reduction; }
    // Frames that had to be turned down since the start.
    long LimitedFrames() const { return limited; }

private:
    float ceiling;
    float release; // per-frame factor of the distance still to recover
    float reduction = 0.f; // 1 - gain
    long limited = 0;
};

} // namespace engine
