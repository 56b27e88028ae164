// The executable with the Android side in a Java VM: the peer file answered by the Java peer
// through JNI, with every JNI call checked by the VM; the same run as with the simulated peer, a
// won level's clip handed to the channel's share call, and stopped by a signal like every other run.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace {

TEST(AndroidJvmRun, ThePeerFileRunsThroughTheJavaVmWithoutJniWarnings)
{
    std::string dir = TestApp::MakeTempDir();
    GameRun r = RunGameWithErrors("--headless --frames 120 --data-dir " + dir + " --summary --android jvm:" +
                                  DARTSLICE_SOURCE_DIR "/assets/Settings/AndroidPeers/VivoDev.json");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"frames\":120"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("without an Android side"), std::string::npos) << r.err;

    GameRun broken = RunGameWithErrors("--headless --frames 5 --data-dir " + dir + " --android jvm:" + dir + "/none.json");
    EXPECT_EQ(broken.exitCode, 0);
    EXPECT_NE(broken.err.find("Android: running without an Android side"), std::string::npos) << broken.err;
    std::filesystem::remove_all(dir);
}

// A public-server channel from the first scene: autoplay agrees, the start chain runs, the menu
// and a won level follow. The Java peer gets the same messages in the same frames as the simulated
// one, so the two runs end with the same summary.
TEST(AndroidJvmRun, AnAutoplayRunFromTheFirstSceneEndsAsWithTheSimulatedPeer)
{
    std::string dir = TestApp::MakeTempDir();
    std::string peer = DARTSLICE_SOURCE_DIR "/assets/Settings/AndroidPeers/OppoStore.json";
    std::string args = "--headless --autoplay --levels 1 --summary --seed 2 --frames 20000 --android ";
    GameRun simulated = RunGame(args + peer + " --data-dir " + dir + "/simulated");
    GameRun java = RunGameWithErrors(args + "jvm:" + peer + " --data-dir " + dir + "/java");
    EXPECT_EQ(simulated.exitCode, 0);
    EXPECT_EQ(java.exitCode, 0) << java.err;
    EXPECT_NE(simulated.LastLine().find("\"levelsWon\":1"), std::string::npos) << simulated.LastLine();
    EXPECT_NE(simulated.LastLine().find("\"androidSent\":[295,101,106,102"), std::string::npos) << simulated.LastLine();
    EXPECT_EQ(java.LastLine(), simulated.LastLine());
    EXPECT_EQ(java.err.find("WARNING"), std::string::npos) << java.err;
    std::filesystem::remove_all(dir);
}

// 分享 on a phone: the clip is made under the data folder's clips/ and the Java side's channel gets
// the share call (OPPO's event 20) with that file.
TEST(AndroidJvmRun, AWonLevelsClipGoesToTheChannelsShareCall)
{
    std::string dir = TestApp::MakeTempDir();
    GameRun r = RunGameWithErrors("--headless --autoplay --levels 1 --summary --seed 2 --frames 20000 --android jvm:" DARTSLICE_SOURCE_DIR
                                  "/assets/Settings/AndroidPeers/OppoStore.json --press /Canvas/EndUI/WinObj/ShareButton --data-dir " +
                                  dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m, std::regex("OPPO share =>\\{\"file\":\"([^\"]+)\""))) << r.err;
    std::string clip = m[1];
    EXPECT_EQ(std::filesystem::path(clip).parent_path(), std::filesystem::path(dir) / "clips");
    EXPECT_TRUE(std::filesystem::is_regular_file(clip));
    EXPECT_NE(r.err.find("Clip saved: " + clip), std::string::npos) << r.err;
    EXPECT_NE(r.LastLine().find("\"androidSent\":[295,101,106,102,103,104,120]"), std::string::npos) << r.LastLine();
    EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
    std::filesystem::remove_all(dir);
}

TEST(AndroidJvmRun, SigtermAndSigintEndARunThroughTheJavaVmWithTheSummaryAndExitStatusZero)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::string dir = TestApp::MakeTempDir();
        RunningGame game("--headless --scene Game --mode 1 --start --summary --data-dir " + dir + " --android jvm:" +
                         DARTSLICE_SOURCE_DIR "/assets/Settings/AndroidPeers/VivoDev.json");
        ASSERT_TRUE(game.WaitFor("关卡模式")) << game.Output();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        GameRun r = game.Stop(signal);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find(signal == SIGINT ? "Stopping on SIGINT" : "Stopping on SIGTERM"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("{\"frames\":"), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir + "/prefs.db-journal"));
        std::filesystem::remove_all(dir);
    }
}

} // namespace
