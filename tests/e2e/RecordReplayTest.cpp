// Runs recorded with --record and replayed with --replay through the real executable: the replay
// ends with the recorded run's summary and store, a recording cut short by a kill replays up to
// its last frame, and one that cannot be replayed is refused with a clear line.
#include "tests/support/GameProcess.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include "StandInServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/replay/RunRecording.h"
#include "game/publishing/entry/PlatformMessage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

using engine::PlayerPrefs;

namespace {

std::vector<std::pair<std::string, PlayerPrefs::Value>> StoreIn(const std::string& dir)
{
    EXPECT_TRUE(PlayerPrefs::Open(dir));
    auto entries = PlayerPrefs::Entries();
    PlayerPrefs::Close();
    return entries;
}

class RecordReplay : public ::testing::Test {
protected:
    RecordReplay() : services(StandInReplies{}), server([this](httplib::Server& s) { services.Install(s); })
    {
        dir = TestApp::MakeTempDir();
        server.WriteServicesFile(dir + "/services.json");
    }
    ~RecordReplay() override { std::filesystem::remove_all(dir); }

    // Records `args` into a fresh store, replays the recording into another, and checks both ends.
    void RecordThenReplay(const std::string& name, const std::string& args)
    {
        SCOPED_TRACE(name + ": " + args);
        std::string rec = dir + "/" + name + ".recording";
        GameRun original = RunGame("--headless --summary --data-dir " + dir + "/" + name + "-a --record " + rec + " " + args);
        ASSERT_EQ(original.exitCode, 0) << original.out;
        GameRun replay = RunGameWithErrors("--replay " + rec + " --summary --data-dir " + dir + "/" + name + "-b");
        ASSERT_EQ(replay.exitCode, 0) << replay.err;
        EXPECT_EQ(replay.err.find("diverged"), std::string::npos) << replay.err;
        EXPECT_EQ(replay.LastLine(), original.LastLine());
        EXPECT_EQ(StoreIn(dir + "/" + name + "-b"), StoreIn(dir + "/" + name + "-a"));
        EXPECT_LT(std::filesystem::file_size(rec), 100u * 1024u);
    }

    std::string dir;
    StandInServices services;
    LoopbackServer server;
};

TEST_F(RecordReplay, AutoplayRunsOfEveryModeReplayToTheSameSummaryAndStore)
{
    struct Case {
        const char* name;
        std::string args;
    };
    const std::string peer = std::string(DARTSLICE_SOURCE_DIR) + "/assets/Settings/AndroidPeers/VivoStore.json";
    const Case cases[] = {
        {"levels-1", "--scene Game --mode 1 --start --autoplay --levels 2 --seed 1"},
        {"levels-7", "--scene Game --mode 1 --start --autoplay --levels 2 --seed 7"},
        {"infinite", "--scene Game --mode 2 --start --autoplay --frames 1800 --seed 3"},
        {"second-set", "--scene Game --mode 3 --start --autoplay --levels 1 --seed 5"},
        // From the first scene: the consent page, the channel's start chain, video offers answered by
        // the simulated peer, and the stand-in services' answers.
        {"store-peer", "--autoplay --variety --levels 2 --seed 11 --android " + peer + " --services " + dir + "/services.json"},
    };
    for (const Case& c : cases) RecordThenReplay(c.name, c.args);
}

// A live run: presses and swipes of a pointer at an uneven frame pace, as in a window.
TEST_F(RecordReplay, ALiveRunWithUnevenFramesReplaysExactlyHeadless)
{
    std::string rec = dir + "/live.recording";
    std::string summary;
    std::vector<std::pair<std::string, PlayerPrefs::Value>> store;
    {
        Options o;
        o.scene = "Game";
        o.mode = 1;
        o.start = true;
        o.recordFile = rec;
        o.dataDir = dir + "/live-a";
        o.playArgs = {"--scene", "Game", "--mode", "1", "--start"};
        std::filesystem::create_directories(o.dataDir);
        TestApp app(o);
        float paces[] = {0.011f, 0.017f, 0.033f, 0.016f, 0.045f, 0.008f, 0.021f};
        int frame = 0;
        auto step = [&](int n) {
            for (int i = 0; i < n; ++i) app.application().Step(paces[frame++ % 7]);
        };
        step(240);
        for (int swipe = 0; swipe < 8; ++swipe) {
            float y = 380.f + 40.f * float(swipe % 4);
            app.pointer().Press({60.f + 10.f * float(swipe), y});
            step(1);
            for (int k = 1; k <= 6; ++k) {
                app.pointer().MoveTo({60.f + 70.f * float(k), y + 25.f * float(k) * (swipe % 2 ? -1.f : 1.f)});
                step(1);
            }
            app.pointer().Release();
            step(50);
        }
        step(200);
        summary = app.application().SummaryJson();
    }
    store = StoreIn(dir + "/live-a");
    GameRun replay = RunGameWithErrors("--replay " + rec + " --summary --data-dir " + dir + "/live-b");
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.err.find("diverged"), std::string::npos) << replay.err;
    // The summary of the recorded run (frames and cuts included), read the same way.
    EXPECT_EQ(replay.LastLine(), summary);
    EXPECT_EQ(StoreIn(dir + "/live-b"), store);
}

TEST_F(RecordReplay, ARecordingCutShortByAKillReplaysUpToItsLastFrame)
{
    std::string rec = dir + "/killed.recording";
    {
        RunningGame game("--headless --scene Game --mode 1 --start --autoplay --data-dir " + dir + "/k-a --record " + rec);
        game.ReadFor(4.0);
        game.Stop(SIGKILL);
    }
    ASSERT_GT(std::filesystem::file_size(rec), 200u);
    GameRun replay = RunGameWithErrors("--replay " + rec + " --summary --data-dir " + dir + "/k-b");
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_NE(replay.err.find("the recording was cut short"), std::string::npos) << replay.err;
    EXPECT_EQ(replay.err.find("diverged"), std::string::npos) << replay.err;
}

TEST_F(RecordReplay, OldOrDamagedRecordingsAreRefusedWithAClearLine)
{
    std::string good = dir + "/good.recording";
    ASSERT_EQ(RunGame("--headless --frames 130 --scene Game --data-dir " + dir + "/g --record " + good).exitCode, 0);
    std::ifstream in(good);
    std::string header, second;
    std::getline(in, header);
    std::getline(in, second);
    std::string oldHeader = header;
    oldHeader.replace(oldHeader.find("\"version\":1"), 11, "\"version\":0");
    // A recording of the browser build: its play parts from the desktop's within seconds.
    std::string browserHeader = header;
    browserHeader.replace(browserHeader.find("\"platform\":\"desktop\""), 20, "\"platform\":\"browser\"");
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"old", oldHeader + "\n" + second + "\n", "format version 0"},
        {"damaged", header + "\n{\"f\":3,\"p\":[1,0.5\n" + second + "\n", "line 2"},
        {"foreign", "{\"hello\": 1}\n", "not a dartslice recording"},
        {"empty", "", "empty"},
        {"browser", browserHeader + "\n" + second + "\n", "was recorded in the browser build and replays exactly only there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir + "/" + c.name + ".recording";
        std::ofstream(file) << c.text;
        GameRun r = RunGameWithErrors("--replay " + file + " --data-dir " + dir + "/r");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("cannot replay"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// Holding the pointer in the top-left corner for three seconds writes a bug report in a
// development installation, and nothing in a store installation.
TEST_F(RecordReplay, TheDeveloperGestureWritesAReplayableReportInADevelopmentInstallationOnly)
{
    for (const char* server : {QZR::PlatformMessage::SERVER_DEV, QZR::PlatformMessage::SERVER_PUBLIC}) {
        SCOPED_TRACE(server);
        Options o;
        o.scene = "Game";
        o.dataDir = dir + "/" + server;
        std::filesystem::create_directories(o.dataDir);
        TestApp app(o);
        QZR::PlatformMessage::mServertype = server;
        app.Step(30);
        app.pointer().Press({8.f, 955.f});
        app.Step(2 * 60); // two seconds: not yet
        EXPECT_FALSE(std::filesystem::exists(o.dataDir + "/reports"));
        app.Step(70);
        app.pointer().Release();
        app.Step(5);
        std::vector<std::string> reports;
        if (std::filesystem::exists(o.dataDir + "/reports"))
            for (const auto& e : std::filesystem::directory_iterator(o.dataDir + "/reports")) reports.push_back(e.path().string());
        if (std::string(server) != QZR::PlatformMessage::SERVER_DEV) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        engine::RunRecording::Contents c;
        std::string error;
        ASSERT_TRUE(engine::RunRecording::Read(reports[0], c, error)) << error;
        EXPECT_EQ(c.header.firstFrame, 0);
        EXPECT_GE(c.endFrame, 150);
        EXPECT_TRUE(app.log().Contains("Bug report written: " + reports[0]));
    }
}

} // namespace
