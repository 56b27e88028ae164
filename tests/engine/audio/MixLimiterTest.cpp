// The limiter on the device mix: untouched below the ceiling, never over it, back to rest after.
#include "engine/audio/MixLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;

namespace {

constexpr int RATE = 44100;

// Stereo frames of a sine of `amplitude` (left) and its inverse (right).
std::vector<float> Sine(float amplitude, float seconds, float hz = 440.f)
{
    std::vector<float> out;
    int n = int(seconds * RATE);
    for (int i = 0; i < n; ++i) {
        float s = amplitude * std::sin(6.2831853f * hz * float(i) / RATE);
        out.push_back(s);
        out.push_back(-s);
    }
    return out;
}

float Peak(const std::vector<float>& x, size_t from = 0, size_t to = std::numeric_limits<size_t>::max())
{
    float p = 0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) p = std::max(p, std::fabs(x[i]));
    return p;
}

} // namespace

TEST(MixLimiter, AMixWithHeadroomPassesUnchanged)
{
    MixLimiter limiter(RATE);
    auto x = Sine(0.9f, 0.5f);
    auto y = x;
    limiter.Process(y.data(), int(y.size() / 2), 2);
    EXPECT_EQ(x, y);
    EXPECT_EQ(limiter.LimitedFrames(), 0);
}

TEST(MixLimiter, APileUpStaysUnderTheCeilingAndTheGainComesBack)
{
    MixLimiter limiter(RATE, 0.95f, 0.15f);
    // Three loud sounds at once (a sum of 2.4), then a quiet one.
    auto loud = Sine(2.4f, 0.3f);
    auto quiet = Sine(0.5f, 3.f, 660.f);
    std::vector<float> mix = loud;
    mix.insert(mix.end(), quiet.begin(), quiet.end());
    auto out = mix;
    limiter.Process(out.data(), int(out.size() / 2), 2);

    EXPECT_LE(Peak(out), 0.95f + 1e-6f);
    EXPECT_GT(Peak(out, 0, loud.size()), 0.9f) << "turned down just enough, not squashed";
    EXPECT_GT(limiter.LimitedFrames(), 0);
    // Right after the loud part the quiet sound is still turned down; a couple of seconds later it
    // passes untouched again.
    size_t start = loud.size();
    EXPECT_LT(Peak(out, start, start + 2 * RATE / 20), 0.5f * 0.7f);
    size_t late = start + size_t(2 * RATE * 2.3);
    for (size_t i = late; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], mix[i]) << "sample " << i;
    EXPECT_FLOAT_EQ(limiter.Gain(), 1.f);
}

TEST(MixLimiter, WhatIsNotANumberComesOutAsSilence)
{
    MixLimiter limiter(RATE);
    std::vector<float> x{std::numeric_limits<float>::quiet_NaN(), 0.5f, std::numeric_limits<float>::infinity(), -0.25f};
    limiter.Process(x.data(), 2, 2);
    EXPECT_EQ(x, (std::vector<float>{0.f, 0.5f, 0.f, -0.25f}));
}
