// 分享 through the real executable: a won level's clip is made by a replay beside the game, holds
// 4 s of 360x640 frames at 20 a second and shows the very frames of the recorded run, which
// replays exactly; the replay making it stops with the game; a clip that cannot be the run's is
// not written.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include "app/ClipHost.h"
#include "app/ClipWriter.h"
#include "engine/media/AnimatedWebp.h"
#include "engine/render/ImageFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

const std::string WIN_AND_SHARE =
    "--headless --scene Game --mode 1 --start --autoplay --levels 1 --press /Canvas/EndUI/WinObj/ShareButton";

// Mean difference per channel between a clip frame and a screenshot scaled to the clip's size
// (each clip pixel against the screenshot's pixels under it, averaged), over the picture above
// the caption.
double MeanDifference(const engine::AnimationFrame& frame, const engine::Texture& shot)
{
    const int w = ClipWriter::WIDTH, h = ClipWriter::HEIGHT, rows = h * 85 / 100;
    double sum = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < w; ++x) {
            int x0 = x * shot.width / w, x1 = std::max(x0 + 1, (x + 1) * shot.width / w);
            int y0 = y * shot.height / h, y1 = std::max(y0 + 1, (y + 1) * shot.height / h);
            for (int c = 0; c < 3; ++c) {
                double mean = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx) mean += shot.pixels[(size_t(sy) * size_t(shot.width) + size_t(sx)) * 4 + c];
                mean /= double((x1 - x0) * (y1 - y0));
                sum += std::abs(double(frame.rgba[(size_t(y) * w + size_t(x)) * 4 + c]) - mean);
            }
        }
    return sum / (double(rows) * w * 3);
}

} // namespace

TEST(Clip, AWonLevelsClipHoldsItsBestMomentAsTheReplayDrawsIt)
{
    std::string dir = TestApp::MakeTempDir();
    std::string rec = dir + "/run.recording";
    GameRun run = RunGameWithErrors(WIN_AND_SHARE + " --summary --data-dir " + dir + "/a --record " + rec);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.err, m, std::regex("Clip saved: (\\S+)"))) << run.err;
    std::string clip = m[1];
    EXPECT_EQ(std::filesystem::path(clip).parent_path(), std::filesystem::path(dir + "/a/clips"));
    std::string summary = run.LastLine();
    ASSERT_TRUE(std::regex_search(summary, m, std::regex("\"bestMoment\":\\{\"level\":1,\"from\":(\\d+),\"to\":(\\d+),\"pieces\":(\\d+)")))
        << summary;
    long cut = std::stol(m[1]);
    EXPECT_GT(std::stol(m[3]), 1);
    EXPECT_GT(std::stol(m[2]), cut); // the cut's slow motion
    // The clip's temporary folder (its recording and the replay's store) is gone.
    ASSERT_TRUE(std::regex_search(run.err, m, std::regex("Replaying (\\S+)/run\\.recording"))) << run.err;
    EXPECT_FALSE(std::filesystem::exists(std::string(m[1])));

    int w = 0, h = 0;
    std::vector<engine::AnimationFrame> frames;
    std::string error;
    ASSERT_TRUE(engine::AnimatedWebp::Read(clip, w, h, frames, error)) << error;
    EXPECT_EQ(w, ClipWriter::WIDTH);
    EXPECT_EQ(h, ClipWriter::HEIGHT);
    ASSERT_EQ(frames.size(), size_t(ClipWriter::FRAMES));
    for (size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(frames[k].timestampMs, int(k) * 1000 / ClipWriter::FPS) << k;

    // At the fixed step a clip frame is every third frame of the run from a little before the cut.
    long first = cut - ClipHost::LEAD_FRAMES;
    const int atCut = int(ClipHost::LEAD_FRAMES / 3) + 4; // the burst of the cut
    long cutFrame = first + 3L * atCut;
    GameRun replay = RunGameWithErrors("--replay " + rec + " --offscreen --data-dir " + dir + "/b --screenshot " + dir +
                                       "/cut.png@" + std::to_string(cutFrame) + " --screenshot " + dir + "/before.png@" +
                                       std::to_string(first) + " --frames " + std::to_string(cutFrame + 1));
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.err.find("diverged"), std::string::npos) << replay.err;
    auto shot = engine::ImageFile::Load(dir + "/cut.png");
    auto before = engine::ImageFile::Load(dir + "/before.png");
    ASSERT_TRUE(shot && before);
    double same = MeanDifference(frames[size_t(atCut)], *shot);
    double other = MeanDifference(frames[size_t(atCut)], *before);
    // Lossy frames: some 5 from their own frame, over 10 from the frames beside it.
    EXPECT_LT(same, 8.0) << "the clip's frame " << atCut << " is not frame " << cutFrame << " of the run";
    EXPECT_GT(other, same * 2) << "the clip's frame " << atCut << " looks like the frame before the cut";
    EXPECT_LT(MeanDifference(frames[0], *before), 8.0);

    // The run that made the clip replays exactly: the clip's answer came as the game received it,
    // naming the clip in the data folder (the replay's own).
    GameRun whole = RunGameWithErrors("--replay " + rec + " --summary --data-dir " + dir + "/c");
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(whole.err.find("diverged"), std::string::npos) << whole.err;
    EXPECT_EQ(clip, dir + "/a/clips/" + std::filesystem::path(clip).filename().string());
    EXPECT_NE(whole.err.find("Clip saved: " + dir + "/c/clips/" + std::filesystem::path(clip).filename().string()),
              std::string::npos)
        << whole.err;
    EXPECT_EQ(whole.LastLine(), summary);
    std::filesystem::remove_all(dir);
}

TEST(Clip, TheReplayMakingAClipStopsWithTheGame)
{
    std::string dir = TestApp::MakeTempDir();
    RunningGame game(WIN_AND_SHARE + " --data-dir " + dir);
    ASSERT_TRUE(game.WaitFor("in process ")) << game.Output();
    std::smatch m;
    std::string out = game.Output();
    ASSERT_TRUE(std::regex_search(out, m, std::regex("in process (\\d+)")));
    int child = std::stoi(m[1]);
    GameRun stopped = game.Stop(SIGTERM);
    EXPECT_EQ(stopped.exitCode, 0) << stopped.out;
    EXPECT_NE(stopped.out.find("Clip: stopped before it was done"), std::string::npos) << stopped.out;
    errno = 0;
    EXPECT_EQ(::kill(child, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "the clip process " << child << " is still there";
    // Nothing half made is left in the clips folder.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/clips", ec)) ADD_FAILURE() << e.path();
    std::filesystem::remove_all(dir);
}

TEST(Clip, OptionsThatCannotMakeAClipAreRefused)
{
    std::string dir = TestApp::MakeTempDir();
    std::string rec = dir + "/short.recording";
    ASSERT_EQ(RunGame("--headless --scene Game --frames 20 --data-dir " + dir + "/a --record " + rec).exitCode, 0);
    // A recording whose first state digest this build cannot reach: its replay diverges at frame 59.
    std::string bent = dir + "/bent.recording";
    ASSERT_EQ(RunGame("--headless --scene Game --frames 130 --data-dir " + dir + "/b --record " + bent).exitCode, 0);
    {
        std::ifstream in(bent);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string changed = std::regex_replace(text, std::regex("\"objects\":(\\d+)"), "\"objects\":9$1",
                                                 std::regex_constants::format_first_only);
        ASSERT_NE(changed, text);
        std::ofstream(bent, std::ios::trunc) << changed;
    }
    struct Case {
        const char* name;
        std::string args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"not a replay", "--offscreen --clip " + dir + "/c.webp@3", 2, "--clip renders a replay"},
        {"no picture", "--replay " + rec + " --clip " + dir + "/c.webp@3", 2, "--clip renders a replay"},
        {"no frame", "--replay " + rec + " --offscreen --clip " + dir + "/c.webp", 2, "--clip needs FILE@FRAME"},
        {"past the recording's end", "--replay " + rec + " --offscreen --clip " + dir + "/c.webp@500", 1,
         "the replay ended before frame 500"},
        // The clip would not be the run's.
        {"a replay that diverges", "--replay " + bent + " --offscreen --clip " + dir + "/c.webp@0", 1, "diverged at frame 59"},
    };
    for (const Case& c : cases) {
        GameRun r = RunGameWithErrors(c.args + " --data-dir " + dir + "/r");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << "\n" << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/c.webp"));
    std::filesystem::remove_all(dir);
}
