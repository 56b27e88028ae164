// The built-in player wins the first levels of the real catalogue through the real pointer path.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Summary(const std::string& args, int* exitCode)
{
    GameRun r = RunGame(args);
    *exitCode = r.exitCode;
    return r.LastLine();
}

bool Has(const std::string& line, const std::string& field) { return line.find(field) != std::string::npos; }

long Field(const std::string& line, const std::string& name)
{
    auto at = line.find("\"" + name + "\":");
    return at == std::string::npos ? -1 : std::atol(line.c_str() + at + name.size() + 3);
}

TEST(Autoplay, WinsThreeLevelsPaysAndKeepsTheLevelAcrossARestart)
{
    std::string dir = TestApp::MakeTempDir();
    int code = -1;
    std::string summary = Summary("--headless --scene Game --mode 1 --start --autoplay --levels 3 --summary --seed 5 "
                              "--frames 20000 --data-dir " + dir, &code);
    EXPECT_EQ(code, 0);
    // Level rewards 30, 40 and 50 from the built-in catalogue.
    EXPECT_TRUE(Has(summary, "\"levelsWon\":3")) << summary;
    EXPECT_TRUE(Has(summary, "\"coins\":120")) << summary;
    EXPECT_TRUE(Has(summary, "\"currentLevel\":4")) << summary;
    EXPECT_TRUE(Has(summary, "\"won\":true")) << summary;
    EXPECT_FALSE(Has(summary, "\"cuts\":0,")) << summary;

    std::string again = Summary("--headless --scene Game --frames 5 --summary --data-dir " + dir, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Has(again, "\"currentLevel\":4")) << again;
    EXPECT_TRUE(Has(again, "\"coins\":120")) << again;
    std::filesystem::remove_all(dir);
}

TEST(Autoplay, TheSameSeedGivesTheSameRun)
{
    std::string a = TestApp::MakeTempDir(), b = TestApp::MakeTempDir();
    int ca = -1, cb = -1;
    std::string args = "--headless --scene Game --mode 1 --start --autoplay --levels 2 --summary --seed 11 --frames 20000 --data-dir ";
    std::string ra = Summary(args + a, &ca);
    std::string rb = Summary(args + b, &cb);
    EXPECT_EQ(ca, 0);
    EXPECT_EQ(ra, rb);
    EXPECT_TRUE(Has(ra, "\"levelsWon\":2")) << ra;
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}

TEST(Autoplay, PlaysFromTheFirstSceneThroughTheMenuAndTheLoadingScene)
{
    std::string dir = TestApp::MakeTempDir();
    int code = -1;
    std::string summary = Summary("--headless --autoplay --levels 1 --summary --seed 2 --frames 20000 --data-dir " + dir, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Has(summary, "\"levelsWon\":1")) << summary;
    EXPECT_TRUE(Has(summary, "\"currentLevel\":2")) << summary;
    std::filesystem::remove_all(dir);
}

// Offscreen there is nobody to hand the game over to: the run ends at its last win, as headless.
TEST(Autoplay, AnOffscreenRunEndsAtItsLastWin)
{
    std::string dir = TestApp::MakeTempDir();
    int code = -1;
    std::string summary = Summary("--offscreen --window 135x240 --scene Game --mode 1 --start --autoplay --levels 1 "
                                  "--summary --seed 5 --frames 20000 --data-dir " + dir, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Has(summary, "\"levelsWon\":1")) << summary;
    EXPECT_TRUE(Has(summary, "\"panel\":\"win\"")) << summary;
    EXPECT_FALSE(Has(summary, "\"frames\":20000")) << summary; // not held up to the frame limit
    std::filesystem::remove_all(dir);
}

// At a person's pace (a throw per 0.8 s at most, a reaction delay, aim noise) the first level of
// each set is won at the first try, within its limit; the same seed plays the same run.
TEST(Autoplay, AtHumanSpeedWinsTheFirstLevelOfEachSetAtTheFirstTry)
{
    for (const char* mode : {"1", "3"}) {
        SCOPED_TRACE(mode);
        std::string runs[2];
        for (std::string& run : runs) {
            std::string dir = TestApp::MakeTempDir();
            int code = -1;
            run = Summary(std::string("--headless --scene Game --mode ") + mode +
                              " --start --autoplay --human --levels 1 --summary --seed 3 --frames 20000 --data-dir " + dir,
                          &code);
            EXPECT_EQ(code, 0);
            std::filesystem::remove_all(dir);
        }
        EXPECT_TRUE(Has(runs[0], "\"levelsWon\":1,\"levelsLost\":0")) << runs[0];
        EXPECT_TRUE(Has(runs[0], "\"clears\":[{\"level\":1,")) << runs[0];
        EXPECT_FALSE(Has(runs[0], "\"left\":-")) << runs[0];
        // No faster than a throw per 0.8 s (48 frames of 1/60 s).
        EXPECT_GE(Field(runs[0], "throws"), 1) << runs[0];
        EXPECT_LE((Field(runs[0], "throws") - 1) * 48, Field(runs[0], "frames")) << runs[0];
        EXPECT_EQ(runs[0], runs[1]);
    }
}

} // namespace
