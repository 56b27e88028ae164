// Runs the real executable the way a build is checked from outside.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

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

// --snapshot writes the live scene at the frames asked for, in --dump-scene's format with the
// values of that moment: on the start overlay there is no level; once started, the level and its
// figure are there, and what moves has moved between two snapshots of the same run.
TEST(HeadlessRun, SnapshotsShowTheLiveSceneAtTheirFrames)
{
    std::string dir = TestApp::MakeTempDir();
    GameRun idle = RunGame("--headless --scene Game --mode 1 --frames 11 --data-dir " + dir + " --snapshot " + dir + "/idle.json@10");
    ASSERT_EQ(idle.exitCode, 0) << idle.out;
    GameRun r = RunGame("--headless --scene Game --mode 1 --start --frames 301 --data-dir " + dir + " --snapshot " + dir +
                        "/a.json@5 --snapshot " + dir + "/b.json@300");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto read = [&](const char* name) {
        std::ifstream in(dir + "/" + name);
        return nlohmann::json::parse(in, nullptr, false);
    };
    nlohmann::json onOverlay = read("idle.json"), early = read("a.json"), later = read("b.json");
    // Whether an object named `name` is anywhere in the tree.
    std::function<bool(const nlohmann::json&, const std::string&)> has = [&](const nlohmann::json& objects, const std::string& name) {
        for (const auto& o : objects)
            if (o.value("name", "") == name || (o.contains("children") && has(o["children"], name))) return true;
        return false;
    };
    for (const auto* snap : {&onOverlay, &early, &later}) {
        ASSERT_FALSE(snap->is_discarded());
        EXPECT_EQ((*snap)["scene"], "Game");
        EXPECT_EQ((*snap)["buildIndex"], 3);
        EXPECT_TRUE(has((*snap)["objects"], "GameRoot"));
    }
    EXPECT_FALSE(has(onOverlay["objects"], "Level1"));
    EXPECT_TRUE(has(later["objects"], "Level1"));
    EXPECT_TRUE(has(later["objects"], "Goblin"));
    EXPECT_NE(early.dump(), later.dump()) << "the values of their own moments";
    std::filesystem::remove_all(dir);
}

// The summary says why the last level was lost and how much of its limit was left.
TEST(HeadlessRun, TheSummaryTellsTheLoseReasonAndTheTimeLeft)
{
    std::string dir = TestApp::MakeTempDir();
    GameRun start = RunGame("--headless --scene Game --mode 1 --start --frames 120 --summary --data-dir " + dir);
    EXPECT_NE(start.LastLine().find("\"loseReason\":null"), std::string::npos) << start.LastLine();
    // Nothing thrown: level 1's limit runs out (it is under a minute).
    GameRun timeOut = RunGame("--headless --scene Game --mode 1 --start --seconds 70 --summary --data-dir " + dir);
    EXPECT_NE(timeOut.LastLine().find("\"lost\":true"), std::string::npos) << timeOut.LastLine();
    EXPECT_NE(timeOut.LastLine().find("\"loseReason\":\"time\""), std::string::npos) << timeOut.LastLine();
    EXPECT_NE(timeOut.LastLine().find("\"timeLeft\":0.00"), std::string::npos) << timeOut.LastLine();
    std::filesystem::remove_all(dir);
}

} // namespace
