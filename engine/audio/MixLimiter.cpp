#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

MixLimiter::MixLimiter(int sampleRate, float ceiling_, float releaseSeconds)
    : ceiling(std::clamp(ceiling_, 0.01f, 1.f)),
      release(std::exp(-1.f / (std::max(1e-3f, releaseSeconds) * float(std::max(1, sampleRate)))))
{
}

void MixLimiter::Process(float* samples, int frames, int channels)
{
    if (!samples || frames <= 0 || channels <= 0) return;
    for (int i = 0; i < frames; ++i) {
        float* f = samples + long(i) * channels;
        float peak = 0.f;
        for (int c = 0; c < channels; ++c) {
            if (!std::isfinite(f[c])) f[c] = 0.f;
            peak = std::max(peak, std::fabs(f[c]));
        }
        float allowed = peak > ceiling ? ceiling / peak : 1.f;
        // The gain is kept as its distance below 1, which shrinks with the release (kept near 1 in
        // a float it would stop moving short of it); a loud frame cuts the gain at once.
        reduction = std::max(reduction * release, 1.f - allowed);
        if (reduction < 1e-6f) {
            reduction = 0.f;
            continue;
        }
        if (allowed < 1.f) ++limited;
        float gain = 1.f - reduction;
        for (int c = 0; c < channels; ++c) f[c] *= gain;
    }
}

} // namespace engine
