// Whole play flows through the real scenes and the real executable: scripted presses on the
// buttons a player would press, and what the run summary says at the end.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Flow {
    const char* name;
    std::string args;                    // besides --headless --summary --data-dir
    std::vector<std::string> expected;   // fragments of the summary line
    std::vector<std::string> unexpected; // fragments it must not hold
};

class PlayFlow : public ::testing::TestWithParam<Flow> {};

TEST_P(PlayFlow, EndsAsAPlayerWouldSeeIt)
{
    const Flow& f = GetParam();
    std::string dir = TestApp::MakeTempDir();
    GameRun r = RunGame("--headless --summary --seed 3 --data-dir " + dir + " " + f.args);
    std::string summary = r.LastLine();
    EXPECT_EQ(r.exitCode, 0) << summary;
    for (const auto& e : f.expected) EXPECT_NE(summary.find(e), std::string::npos) << e << " missing in " << summary;
    for (const auto& u : f.unexpected) EXPECT_EQ(summary.find(u), std::string::npos) << u << " found in " << summary;
    std::filesystem::remove_all(dir);
}

const std::string START = " --press /Canvas/MainUI/StartButton";
const std::string PAUSE = " --press /Canvas/HUD/TopBar/PauseButton";
const std::string RESUME = " --press /Canvas/PauseUI/PausePanel/ResumeButton";

INSTANTIATE_TEST_SUITE_P(
    Flows, PlayFlow,
    ::testing::Values(
        // Pressed in turn, each after a human pause: the run is paused behind the pause panel.
        Flow{"StartThenPause", "--scene Game --mode 1 --frames 400" + START + PAUSE,
             {"\"presses\":2", "\"scene\":\"Game\"", "\"timeScale\":0.1", "\"panel\":null", "\"levelActive\":true"}},
        Flow{"PauseThenResume", "--scene Game --mode 1 --frames 400" + START + PAUSE + RESUME,
             {"\"presses\":3", "\"timeScale\":1,", "\"panel\":null"}},
        // A button that never comes up is never pressed, and neither is any after it.
        Flow{"WaitsForTheButton", "--scene Game --mode 1 --frames 200 --press /Canvas/EndUI/LoseObj/RestartButton" + START,
             {"\"presses\":0", "\"levelActive\":false"}},
        // At the win panel autoplay would press continue: the script's button goes first, and
        // autoplay plays on from the level it starts.
        Flow{"ScriptBeforeAutoplay",
             "--scene Game --mode 1 --start --autoplay --levels 2 --frames 20000 --press /Canvas/EndUI/WinObj/DoubleRewardButton",
             {"\"presses\":1", "\"panel\":\"win\"", "\"levelsWon\":2,", "\"currentLevel\":3"}}),
    [](const ::testing::TestParamInfo<Flow>& i) { return std::string(i.param.name); });

} // namespace
