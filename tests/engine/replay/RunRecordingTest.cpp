#include "engine/replay/RunRecording.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// What a line holds comes back from it exactly: time steps and pointer positions to the last bit
// of the float the game saw, texts and bodies byte for byte.
TEST(RunRecording, FramesComeBackFromTheirLinesExactly)
{
    RecordingHeader h;
    h.build = "abc";
    h.args = {"--mode", "2", "--press", "/Canvas/开始"};
    h.seed = 18446744073709551615ull;
    h.assetsHash = "00ff";
    h.store = {{"Coin", 70}, {"power", 2.5f}, {"IsAgree", std::string("1")}, {"名字", std::string("a\"b\n")}};
    h.clock = 1798881183;
    h.utcOffsetSeconds = 28800;
    h.width = 390;
    h.height = 844;
    h.platform = "browser";

    RecordedFrame a;
    a.frame = 7;
    a.dt = 0.0173452f;
    // A pixel position as the game had it, as a fraction of the screen.
    float x = 123.456789f, y = 843.99994f;
    a.pointer = RecordedPointer{true, true, false, double(x) / 390.0, double(y) / 844.0};
    a.keys = 1u << 1;
    a.paused = true;
    a.screen = std::pair{844, 390};
    a.clock = 1798881190;
    a.android = {{"QZR", "OnMessageFromPlatform2Game", "{\"id\":205,\"code\":1}"}};
    HttpResponse answer;
    answer.status = 404;
    answer.error = "HTTP/1.1 404 Not Found";
    // Not UTF-8: a NUL, a lone byte above 0x7f, then Chinese.
    answer.body = std::string("bytes\0\xff and \xe4\xb8\xad", 14);
    a.http = {{3, false, "http://127.0.0.1:1/api/?pkg=x", answer}};
    a.entropy = {4294967295u, 0u};
    a.digest = StateDigest{12.345678901234567, 99, 321, 0xfedcba9876543210ull, 42, "Game"};

    std::string file = TestApp::MakeTempDir() + "/run.recording";
    std::ofstream(file) << RunRecording::HeaderLine(h) << RunRecording::FrameLine(a) << RunRecording::EndLine(8);
    RunRecording::Contents c;
    std::string error;
    ASSERT_TRUE(RunRecording::Read(file, c, error)) << error;
    EXPECT_EQ(c.header.args, h.args);
    EXPECT_EQ(c.header.seed, h.seed);
    // In key order, as the store keeps them.
    auto sorted = h.store;
    std::sort(sorted.begin(), sorted.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    EXPECT_EQ(c.header.store, sorted);
    EXPECT_EQ(c.header.utcOffsetSeconds, 28800);
    EXPECT_EQ(c.header.platform, "browser");
    EXPECT_EQ(c.endFrame, 8);
    ASSERT_EQ(c.frames.size(), 1u);
    const RecordedFrame& b = c.frames[0];
    EXPECT_EQ(b.frame, 7);
    EXPECT_EQ(*b.dt, *a.dt);
    EXPECT_EQ(float(b.pointer->u * 390.0), x);
    EXPECT_EQ(float(b.pointer->v * 844.0), y);
    EXPECT_TRUE(b.pointer->down && b.pointer->pressed && !b.pointer->released);
    EXPECT_EQ(b.keys, a.keys);
    EXPECT_EQ(b.screen, a.screen);
    EXPECT_EQ(b.clock, a.clock);
    ASSERT_EQ(b.android.size(), 1u);
    EXPECT_EQ(b.android[0].text, a.android[0].text);
    ASSERT_EQ(b.http.size(), 1u);
    EXPECT_EQ(b.http[0].response.body, answer.body);
    EXPECT_EQ(b.http[0].response.status, 404);
    EXPECT_EQ(b.entropy, a.entropy);
    EXPECT_EQ(*b.digest, *a.digest);
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}

TEST(RunRecording, ADigestSaysWhatDiffered)
{
    StateDigest recorded{1.5, 10, 200, 1, 2, "Game"}, replayed{1.5, 11, 199, 1, 3, "Game"};
    EXPECT_EQ(recorded.Difference(replayed),
              "random numbers drawn 10 recorded, 11 replayed; live objects 200 recorded, 199 replayed; stored values differ");
    EXPECT_EQ(recorded.Difference(recorded), "");
}

} // namespace
