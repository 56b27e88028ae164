// The simulated Android side's stand-in video screen and scripted reports: watched to the end it
// reports 1, closed early 0, one video at a time, repeats as scripted, real time throughout.
#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/SimulatedAndroidSide.h"
#include "engine/android/backend/StandInVideoScreen.h"
#include "engine/core/Time.h"
#include "engine/ui/ActionRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

class Inbox : public Component {
    ENGINE_COMPONENT(Inbox)
public:
    // The arrival time is real time, not scaled game time, so it can be compared with the moment
    // of sending even in tests that slow the game down.
    std::vector<std::pair<int, double>> codes; // code, real time of arrival
    void OnMessage(const std::string& text)
    {
        codes.push_back({nlohmann::json::parse(text)["iPararm1"].get<int>(), Time::realtimeSinceStartup});
    }
};

class VideoScreen : public ::testing::Test {
protected:
    VideoScreen()
    {
        ActionRegistry::Register("Inbox", "OnMessage", &Inbox::OnMessage);
        inbox = GameObject::Create("Bridge")->AddComponent<Inbox>();
        // 105 and 205 open the video screen, whose ending decides the code. 305 and 405 have a
        // fixed code and open none.
        auto p = SimulatedAndroidSide::FromJson(R"({"channel": 1, "receiver": "Bridge", "method": "OnMessage",
          "replies": {"105": {"screen": true, "seconds": 3, "delay": 0.5},
                      "205": {"screen": true},
                      "305": {"code": 1, "delay": 0.2, "repeat": 3, "interval": 0.25},
                      "405": {"code": 1, "repeat": 0}}})",
                                                "peer.json");
        // Kept as a raw pointer before the move, because the tests go on inspecting the peer after
        // the bridge has taken it over.
        peer = p.get();
        AndroidBridge::Get().Use(std::move(p));
    }
    TestApp app;
    Inbox* inbox = nullptr;
    SimulatedAndroidSide* peer = nullptr;
};

TEST_F(VideoScreen, WatchedToTheEndReportsOneAfterItsSecondsOfRealTime)
{
    Time::timeScale = 0.1f; // the end screen's slow time does not stretch the video
    double sentAt = Time::realtimeSinceStartup;
    AndroidBridge::SendGameMessageToPlatform(105, "slot");
    StandInVideoScreen* screen = peer->ShownVideoScreen();
    ASSERT_NE(screen, nullptr);
    app.Step();
    // The countdown rounds up: after one frame about 2.98 s remain and it shows 3, and at 2.5 s
    // about half a second remains and it shows 1.
    EXPECT_EQ(screen->countdown->text, "3 秒");
    app.StepUntil([&] { return Time::realtimeSinceStartup >= sentAt + 2.5; });
    EXPECT_EQ(screen->countdown->text, "1 秒");
    ASSERT_TRUE(app.StepUntil([&] { return !inbox->codes.empty(); }, 600));
    EXPECT_EQ(inbox->codes[0].first, 1);
    // 3 s of video plus the 0.5 s delay give 3.5 s, with three frames of tolerance for the steps
    // in between.
    EXPECT_NEAR(inbox->codes[0].second, sentAt + 3.5, 3.0 / 60.0); // the video, then the delay
    app.Step();
    EXPECT_EQ(peer->ShownVideoScreen(), nullptr);
    EXPECT_EQ(World::Get().Find("StandInVideoScreen"), nullptr);
    // 300 frames are 5 s more, enough to reveal a second report if the ended video sent one.
    app.Step(300);
    EXPECT_EQ(inbox->codes.size(), 1u);
}

TEST_F(VideoScreen, ClosedEarlyReportsZeroAndASecondRequestMeanwhileIsIgnored)
{
    AndroidBridge::SendGameMessageToPlatform(205, "slot");
    StandInVideoScreen* screen = peer->ShownVideoScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(screen->duration, 15.0); // the default length
    app.Step(60);
    // Only the first request may count: the screen on show stays the same object, and closing it
    // yields a single report.
    AndroidBridge::SendGameMessageToPlatform(205, "slot");
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "a video is already showing, request 205 ignored"));
    EXPECT_EQ(peer->ShownVideoScreen(), screen);
    screen->closeButton->Click();
    app.Step(3);
    ASSERT_EQ(inbox->codes.size(), 1u);
    EXPECT_EQ(inbox->codes[0].first, 0);
    EXPECT_EQ(peer->ShownVideoScreen(), nullptr);
    // 20 s takes the clock past the 15 s at which the video would have ended, so a report of 1
    // after the close would show up here.
    app.Step(20 * 60);
    EXPECT_EQ(inbox->codes.size(), 1u);
}

TEST_F(VideoScreen, AScreenTornDownWithoutEndingCountsAsClosed)
{
    AndroidBridge::SendGameMessageToPlatform(205);
    ASSERT_NE(peer->ShownVideoScreen(), nullptr);
    // Destroyed without a click or the countdown running out, the screen must still report, or the
    // game would wait for an answer that never comes.
    World::Get().Destroy(peer->ShownVideoScreen()->gameObject());
    app.Step(3);
    ASSERT_EQ(inbox->codes.size(), 1u);
    EXPECT_EQ(inbox->codes[0].first, 0);
}

TEST_F(VideoScreen, ScriptedReportsRepeatAtTheirIntervalOrNeverCome)
{
    double sentAt = Time::realtimeSinceStartup;
    AndroidBridge::SendGameMessageToPlatform(305);
    // A repeat of 0 means no report at all, although a code is given; all three arrivals below
    // belong to 305.
    AndroidBridge::SendGameMessageToPlatform(405);
    EXPECT_EQ(peer->ShownVideoScreen(), nullptr);
    // The reports are due at 0.2, 0.45 and 0.7 s. Waiting until 1.5 s leaves room for a wrong
    // fourth one at 0.95 s to be noticed.
    app.StepUntil([&] { return Time::realtimeSinceStartup >= sentAt + 1.5; });
    ASSERT_EQ(inbox->codes.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(inbox->codes[size_t(k)].first, 1);
        EXPECT_NEAR(inbox->codes[size_t(k)].second, sentAt + 0.2 + 0.25 * k, 2.0 / 60.0);
    }
    EXPECT_EQ(peer->PendingReplies(), 0u);
}

} // namespace
