// The JNI side against a real Java VM and our Java receiver: the desktop peer answers as the
// simulated one does (later frames, main thread, in order, real-time delays, the video screen),
// texts cross intact both ways, replies from many Java threads at once, Java exceptions logged,
// native threads attached as daemons and detached, no local or global reference left behind. Every
// test fails if -Xcheck:jni warned.
#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/DesktopJavaPeer.h"
#include "engine/android/backend/JniAndroidSide.h"
#include "engine/android/host/JvmHost.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/ActionRegistry.h"
#include "tests/support/JvmEnvironment.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

using namespace engine;

testing::Environment* const jvm = testing::AddGlobalTestEnvironment(new JvmEnvironment);

namespace {

class Receiver : public Component {
    ENGINE_COMPONENT(Receiver)
public:
    struct Got {
        std::string text;
        long frame;
        std::thread::id thread;
    };
    std::vector<Got> got;
    void OnMessage(const std::string& text) { got.push_back({text, Time::frameCount, std::this_thread::get_id()}); }
};

const char* PEER = R"({
  "channel": 2, "serverType": "public_server", "company": "某某科技", "contact": "12345",
  "receiver": "Bridge", "method": "OnMessage",
  "replies": {
    "201": {"code": 1},
    "205": {"code": 0, "delay": 0.5, "video": true},
    "299": {"text": "{oops"}
  }
})";

const char* ECHO = "com.vorpa.minigame.test.EchoPeer";

class JniAndroidSideTest : public JniTest {
protected:
    JniAndroidSideTest()
    {
        ActionRegistry::Register("Receiver", "OnMessage", &Receiver::OnMessage);
        receiver = GameObject::Create("Bridge")->AddComponent<Receiver>();
    }
    // Steps frames, letting real time pass for the Java threads, until `n` messages arrived.
    bool Received(size_t n, double seconds = 10)
    {
        return StepUntilNetwork(app, [&] { return receiver->got.size() >= n; }, seconds);
    }
    // Echoes `text` through the Java side and back.
    std::string Echo(const std::string& text)
    {
        size_t before = receiver->got.size();
        AndroidBridge::SendGameMessageToPlatform(1, text);
        if (!Received(before + 1)) return "<no reply>";
        return receiver->got.back().text;
    }
    static nlohmann::json Parsed(const std::string& s) { return nlohmann::json::parse(s); }

    TestApp app;
    Receiver* receiver = nullptr;
};

TEST_F(JniAndroidSideTest, PeerReportsItsPlatformInformationThroughGetInfo)
{
    ASSERT_TRUE(UseJavaPeer(PEER));
    EXPECT_TRUE(AndroidBridge::HasActivity());
    auto info = Parsed(AndroidBridge::GetInfo());
    EXPECT_EQ(info["mServertype"], "public_server");
    EXPECT_EQ(info["mChannel"], 2);
    EXPECT_EQ(info["mCompany"], "某某科技");
    EXPECT_EQ(info["mQQ"], "12345");
    ASSERT_TRUE(UseJavaPeer(R"({"info": "not the four members"})"));
    EXPECT_EQ(AndroidBridge::GetInfo(), "not the four members");
}

TEST_F(JniAndroidSideTest, ReplyArrivesInALaterFrameOnTheMainThread)
{
    ASSERT_TRUE(UseJavaPeer(PEER));
    Time::timeScale = 0.f; // the peer keeps real time
    long sent = Time::frameCount;
    AndroidBridge::SendGameMessageToPlatform(201);
    EXPECT_TRUE(receiver->got.empty());
    ASSERT_TRUE(Received(1));
    EXPECT_EQ(receiver->got[0].frame, sent + 1);
    EXPECT_EQ(receiver->got[0].thread, std::this_thread::get_id());
    auto msg = Parsed(receiver->got[0].text);
    EXPECT_EQ(msg["iMsgId"], 201);
    EXPECT_EQ(msg["iPararm1"], 1);
    auto got = DesktopJavaPeer::Received(JvmEnvironment::Vm());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 201);
    EXPECT_FALSE(got[0].text.has_value()); // Java's null
}

TEST_F(JniAndroidSideTest, DelayedReplyWaitsItsRealTimeAndShowsTheVideoScreen)
{
    JniAndroidSide* side = UseJavaPeer(PEER);
    ASSERT_TRUE(side);
    std::vector<std::pair<int, bool>> screen;
    side->videoScreen = [&](int id, bool showing) { screen.push_back({id, showing}); };
    Time::timeScale = 0.f;
    double sentAt = Time::realtimeSinceStartup;
    AndroidBridge::SendGameMessageToPlatform(205, "video-slot");
    ASSERT_TRUE(Received(1));
    EXPECT_GE(Time::realtimeSinceStartup + 1e-9, sentAt + 0.5);
    EXPECT_LT(Time::realtimeSinceStartup, sentAt + 0.5 + 2.0 / 60.0);
    EXPECT_EQ(Parsed(receiver->got[0].text)["iPararm1"], 0);
    EXPECT_EQ(screen, (std::vector<std::pair<int, bool>>{{205, true}, {205, false}}));
    EXPECT_EQ(DesktopJavaPeer::Received(JvmEnvironment::Vm())[0].text, "video-slot");
}

TEST_F(JniAndroidSideTest, RepliesDueTogetherArriveInSendOrderAndUnknownIdsGetNone)
{
    ASSERT_TRUE(UseJavaPeer(PEER));
    AndroidBridge::SendGameMessageToPlatform(299);
    AndroidBridge::SendGameMessageToPlatform(201);
    AndroidBridge::SendGameMessageToPlatform(104, "");
    app.Step(3); // replies of the desktop peer arrive in the frames they fall due, as the simulated peer's
    ASSERT_EQ(receiver->got.size(), 2u);
    EXPECT_EQ(receiver->got[0].text, "{oops"); // a raw reply goes through as it is
    EXPECT_EQ(Parsed(receiver->got[1].text)["iMsgId"], 201);
    auto got = DesktopJavaPeer::Received(JvmEnvironment::Vm());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].text, "");
}

TEST_F(JniAndroidSideTest, TextsCrossTheBoundaryIntactBothWays)
{
    ASSERT_TRUE(UseJavaHandler(ECHO, "Bridge", "OnMessage"));
    const std::pair<std::string, std::string> cases[] = {
        {"提示：观看视频获得500金币", "提示：观看视频获得500金币"},
        {"飞镖🎯😀 𝄞", "飞镖🎯😀 𝄞"},           // outside the basic plane: surrogate pairs in Java
        {std::string("a\0b", 3), std::string("a\0b", 3)}, // an embedded NUL crosses as it is
        {"", ""},
        {"bad \xff end", "bad \xEF\xBF\xBD end"},          // invalid UTF-8 becomes U+FFFD
        {"cut \xE9\xA3", "cut \xEF\xBF\xBD"},                // a sequence cut short
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // an encoded surrogate is not UTF-8
        {"{\"iMsgId\": 105, \"iPararm1\": 1}", "{\"iMsgId\": 105, \"iPararm1\": 1}"},
    };
    for (const auto& [sent, back] : cases) {
        SCOPED_TRACE(sent);
        EXPECT_EQ(Echo(sent), back);             // in through NewString, back through the native method
        EXPECT_EQ(AndroidBridge::GetInfo(), back); // and back as getInfo's return value
    }
    AndroidBridge::SendGameMessageToPlatform(1, std::nullopt);
    ASSERT_TRUE(Received(std::size(cases) + 1));
    EXPECT_EQ(receiver->got.back().text, "<null>");
}

TEST_F(JniAndroidSideTest, ManyRepliesFromJavaThreadsAtOnceAllReachTheMainThreadInOrder)
{
    ASSERT_TRUE(UseJavaHandler(ECHO, "Bridge", "OnMessage"));
    const int threads = 8, each = 200;
    AndroidBridge::SendGameMessageToPlatform(3, std::to_string(threads) + " " + std::to_string(each));
    ASSERT_TRUE(Received(threads * each));
    std::map<int, int> next; // per Java thread, the number of its next message
    for (const auto& g : receiver->got) {
        EXPECT_EQ(g.thread, std::this_thread::get_id());
        int thread = std::stoi(g.text), i = std::stoi(g.text.substr(g.text.find(':') + 1));
        EXPECT_EQ(i, next[thread]++) << g.text;
    }
    EXPECT_EQ(next.size(), size_t(threads));

    // Replies of the receiver's own thread keep the order of the sends.
    receiver->got.clear();
    for (int i = 0; i < 300; ++i) AndroidBridge::SendGameMessageToPlatform(1, std::to_string(i));
    ASSERT_TRUE(Received(300));
    for (int i = 0; i < 300; ++i) EXPECT_EQ(receiver->got[i].text, std::to_string(i));
}

TEST_F(JniAndroidSideTest, AJavaExceptionInThePeerIsLoggedAndTheGameGoesOn)
{
    ASSERT_TRUE(UseJavaHandler(ECHO, "Bridge", "OnMessage"));
    AndroidBridge::SendGameMessageToPlatform(2, "slot");
    EXPECT_TRUE(app.log().Contains(
        LogLevel::Error,
        "Android side: SendGameMessageToPlatform(2) threw java.lang.IllegalStateException: peer failed on slot"));
    AndroidBridge::SendGameMessageToPlatform(1, "throw");
    ASSERT_TRUE(Received(1));
    EXPECT_EQ(AndroidBridge::GetInfo(), "");
    EXPECT_TRUE(app.log().Contains(
        LogLevel::Error, "Android side: getInfo() threw java.lang.UnsupportedOperationException: no information"));
    EXPECT_EQ(Echo("still here"), "still here");
}

TEST_F(JniAndroidSideTest, NativeThreadsAttachAsDaemonsAndDetachWhenTheyEnd)
{
    ASSERT_TRUE(UseJavaHandler(ECHO, "Bridge", "OnMessage"));
    EXPECT_EQ(Echo("whoami"), "whoami");
    std::string seen;
    std::thread native([&] { seen = AndroidBridge::GetInfo(); });
    native.join();
    EXPECT_EQ(seen, "dartslice native daemon");
    AndroidBridge::SendGameMessageToPlatform(4);
    ASSERT_TRUE(Received(2));
    EXPECT_EQ(receiver->got.back().text, "0"); // no thread of that name is left
}

TEST_F(JniAndroidSideTest, ManyCallsFromANativeThreadKeepNoReferencesAndAGoneSideLetsItsReceiverGo)
{
    JniAndroidSide* side = UseJavaHandler(ECHO, "Bridge", "OnMessage");
    ASSERT_TRUE(side);
    // Every local reference is freed call by call: -Xcheck:jni warns past a frame's capacity.
    std::thread native([side] {
        for (int i = 0; i < 5000; ++i) {
            side->SendGameMessageToPlatform(5, "飞镖🎯 " + std::to_string(i), 0);
            side->GetInfo();
        }
    });
    native.join();
    EXPECT_EQ(AndroidBridge::GetInfo(), "飞镖🎯 4999");
    EXPECT_TRUE(JvmHost::Warnings().empty());

    AndroidBridge::SendGameMessageToPlatform(6); // the handler keeps a weak reference to this receiver
    ASSERT_TRUE(Received(1));
    ASSERT_TRUE(UseJavaHandler(ECHO, "Bridge", "OnMessage")); // the side and its receiver go
    AndroidBridge::SendGameMessageToPlatform(7);
    ASSERT_TRUE(Received(2));
    EXPECT_EQ(receiver->got.back().text, "collected"); // no global reference of ours holds it
}

TEST_F(JniAndroidSideTest, WithoutAReceiverSendsAreSilentAndInfoIsEmpty)
{
    DesktopJavaPeer::Uninstall(JvmEnvironment::Vm());
    auto side = JniAndroidSide::Connect(JvmEnvironment::Vm());
    ASSERT_TRUE(side);
    EXPECT_FALSE(side->HasActivity());
    side->SendGameMessageToPlatform(105, "slot", 0);
    EXPECT_EQ(side->GetInfo(), "");
    AndroidBridge::Get().Use(std::move(side));
    app.Step(10);
    EXPECT_TRUE(receiver->got.empty());
}

TEST_F(JniAndroidSideTest, AScreenReplyTakesItsCodeFromTheStandInVideoScreenOneAtATime)
{
    JniAndroidSide* side = UseJavaPeer(R"({"receiver": "Bridge", "method": "OnMessage",
        "replies": {"205": {"screen": true, "seconds": 1, "delay": 0.2}}})");
    ASSERT_TRUE(side);
    std::vector<std::pair<int, bool>> screen;
    side->videoScreen = [&](int id, bool showing) { screen.push_back({id, showing}); };
    AndroidBridge::SendGameMessageToPlatform(205, "slot");
    ASSERT_TRUE(StepUntilNetwork(app, [&] { return side->ShownVideoScreen() != nullptr; }, 10));
    AndroidBridge::SendGameMessageToPlatform(205, "again");
    ASSERT_TRUE(StepUntilNetwork(
        app, [&] { return app.log().Contains(LogLevel::Warning, "a video is already showing, request 205 ignored"); }, 10));
    side->ShownVideoScreen()->Close(); // closed early: code 0, after the delay
    double closedAt = Time::realtimeSinceStartup;
    ASSERT_TRUE(Received(1));
    EXPECT_GE(Time::realtimeSinceStartup + 1e-9, closedAt + 0.2);
    EXPECT_EQ(Parsed(receiver->got[0].text)["iPararm1"], 0);
    EXPECT_EQ(side->ShownVideoScreen(), nullptr);

    AndroidBridge::SendGameMessageToPlatform(205, "watch");
    ASSERT_TRUE(Received(2)); // watched to the end: code 1
    EXPECT_EQ(Parsed(receiver->got[1].text)["iPararm1"], 1);
    EXPECT_EQ(screen, (std::vector<std::pair<int, bool>>{{205, true}, {205, false}, {205, true}, {205, false}}));
    app.Step(30);
    EXPECT_EQ(receiver->got.size(), 2u); // the ignored request never answers
}

TEST_F(JniAndroidSideTest, RepeatedReportsArriveTheirIntervalApart)
{
    ASSERT_TRUE(UseJavaPeer(R"({"receiver": "Bridge", "method": "OnMessage",
        "replies": {"105": {"code": 1, "delay": 0.1, "repeat": 3, "interval": 0.5}}})"));
    Time::timeScale = 0.f;
    double sentAt = Time::realtimeSinceStartup;
    AndroidBridge::SendGameMessageToPlatform(105);
    std::vector<double> at;
    ASSERT_TRUE(StepUntilNetwork(app, [&] {
        if (receiver->got.size() > at.size()) at.push_back(Time::realtimeSinceStartup - sentAt);
        return at.size() == 3;
    }, 10));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], 0.1 + 0.5 * k, 1.5 / 60.0) << k;
}

TEST_F(JniAndroidSideTest, TheDesktopHostRunsAPeerFileAndRefusesABrokenOne)
{
    std::string dir = TestApp::MakeTempDir();
    std::ofstream(dir + "/peer.json") << PEER;
    EXPECT_TRUE(JvmHost::UseDesktopPeer(dir + "/peer.json", nullptr));
    AndroidBridge::SendGameMessageToPlatform(201);
    ASSERT_TRUE(Received(1));
    EXPECT_EQ(Parsed(receiver->got[0].text)["iMsgId"], 201);
    EXPECT_FALSE(JvmHost::UseDesktopPeer(dir + "/missing.json", nullptr));
    EXPECT_FALSE(AndroidBridge::HasActivity());
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "running without an Android side"));
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

TEST_F(JniAndroidSideTest, AReportCarriesItsRequestsSerialBackUnlessThePeerDoesNotEcho)
{
    ASSERT_TRUE(UseJavaPeer(R"({"receiver": "Bridge", "method": "OnMessage",
        "replies": {"105": {"code": 1, "repeat": 2}, "205": {"code": 1, "echo": false}, "201": {"code": 1}}})"));
    AndroidBridge::SendGameMessageToPlatform(105, "slot", 7);
    AndroidBridge::SendGameMessageToPlatform(205, "slot", 8);
    AndroidBridge::SendGameMessageToPlatform(201);
    ASSERT_TRUE(Received(4));
    std::map<int, std::vector<nlohmann::json>> byId;
    for (const auto& g : receiver->got) byId[Parsed(g.text)["iMsgId"]].push_back(Parsed(g.text));
    ASSERT_EQ(byId[105].size(), 2u);
    for (const auto& m : byId[105]) EXPECT_EQ(m["iSerial"], 7); // a repeat is the same report
    EXPECT_FALSE(byId[205].at(0).contains("iSerial"));
    EXPECT_FALSE(byId[201].at(0).contains("iSerial")); // sent without one
    auto got = DesktopJavaPeer::Received(JvmEnvironment::Vm());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].serial, 7);
    EXPECT_EQ(got[2].serial, 0);
}

// The activity's pause, reported from any Java thread, puts the game in the background on the
// main thread: its scaled time stands still until the activity resumes.
TEST_F(JniAndroidSideTest, TheActivitysPauseStopsTheGameUntilItResumes)
{
    ASSERT_TRUE(UseJavaHandler(ECHO, "Bridge", "OnMessage"));
    AndroidBridge::SendGameMessageToPlatform(8, "pause");
    ASSERT_TRUE(Received(1));
    app.Step();
    EXPECT_TRUE(Application::isSuspended());
    float clock = Time::time;
    app.Step(30);
    EXPECT_FLOAT_EQ(Time::time, clock);
    AndroidBridge::SendGameMessageToPlatform(8, "resume");
    ASSERT_TRUE(Received(2));
    app.Step();
    EXPECT_FALSE(Application::isSuspended());
    app.Step(30);
    EXPECT_GT(Time::time, clock);
}

} // namespace
