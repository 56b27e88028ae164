// Runs the real executable the way a build is checked from outside.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(HeadlessRun, RunsFramesAndExitsCleanly)
{
    std::string dir = TestApp::MakeTempDir();
    GameRun r = RunGame("--headless --frames 120 --data-dir " + dir + " --summary");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\"frames\":120"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.db"));
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRun, SecondsOfGameTimeAndBadOptions)
{
    std::string dir = TestApp::MakeTempDir();
    GameRun r = RunGame("--headless --seconds 2 --fixed-dt 0.05 --data-dir " + dir + " --summary");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\"frames\":40"), std::string::npos) << r.out;
    EXPECT_EQ(RunGame("--frames lots").exitCode, 2);
    EXPECT_EQ(RunGame("--bogus").exitCode, 2);
    GameRun help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRun, AndroidNoneIsTheEditorChannelWithoutAnError)
{
    std::string dir = TestApp::MakeTempDir();
    GameRun r = RunGameWithErrors("--headless --frames 5 --android none --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("editor channel"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Android side"), std::string::npos) << r.err;
    std::filesystem::remove_all(dir);
}

} // namespace
