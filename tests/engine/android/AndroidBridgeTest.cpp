// The Android bridge: none, the simulated peer's info and replies (later frames, main thread, in
// order), delivery by receiver name, and broken configuration or replies that are logged.
#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/SimulatedAndroidSide.h"
#include "engine/core/Time.h"
#include "engine/ui/ActionRegistry.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace engine;

namespace {

// The tests put a simulated Android side behind the bridge, step the application frame by frame
// and look at what a scene object received. A send goes through AndroidBridge to the peer, which
// records it and, when a reply is configured for that id, answers in a later frame. Delivery looks
// up an object and a method by name, which is why the fixture registers OnMessage and creates the
// object named Bridge first. Receiver keeps each text with its frame and thread, so order, timing
// and thread can be checked afterwards. The last two tests work without the fixture, on the
// command option and the sample peer files.
class Receiver : public Component {
    ENGINE_COMPONENT(Receiver)
public:
    struct Got {
        std::string text;
        long frame;
        std::thread::id thread;
    };
    std::vector<Got> got;
    // Frame and thread are taken at delivery, not at sending, so they show when and where the
    // bridge made the call.
    void OnMessage(const std::string& text) { got.push_back({text, Time::frameCount, std::this_thread::get_id()}); }
};

// Good and broken replies are mixed on purpose: 201, 205 and 299 have to work although abc, 206
// and 207 are rejected.
const char* PEER = R"({
  "channel": 2, "serverType": "public_server", "company": "某某科技", "contact": "12345",
  "receiver": "Bridge", "method": "OnMessage",
  "replies": {
    "201": {"code": 1},
    "205": {"code": 0, "delay": 0.5, "video": true},
    "299": {"text": "{oops"},
    "abc": {"code": 1},
    "206": {"code": "one"},
    "207": 5
  }
})";

class AndroidBridgeTest : public ::testing::Test {
protected:
    AndroidBridgeTest()
    {
        // The app member is already built when this body runs, so the object is created inside a
        // running application. Without the registration the bridge would find no method by that
        // name.
        ActionRegistry::Register("Receiver", "OnMessage", &Receiver::OnMessage);
        receiver = GameObject::Create("Bridge")->AddComponent<Receiver>();
    }
    SimulatedAndroidSide& UsePeer(const char* text = PEER)
    {
        auto peer = SimulatedAndroidSide::FromJson(text, "peer.json");
        // The raw pointer is taken before the move, because the bridge owns the peer from then on.
        // The returned reference lasts only while the bridge keeps that peer, and the text must be
        // a valid JSON object, since a null result is not checked here.
        SimulatedAndroidSide* p = peer.get();
        AndroidBridge::Get().Use(std::move(peer));
        return *p;
    }
    static nlohmann::json Parsed(const std::string& s) { return nlohmann::json::parse(s); }

    TestApp app;
    Receiver* receiver = nullptr;
};

TEST_F(AndroidBridgeTest, WithoutAnAndroidSideSendsAreSilentAndInfoIsEmpty)
{
    EXPECT_FALSE(AndroidBridge::HasActivity());
    EXPECT_EQ(AndroidBridge::GetInfo(), "");
    AndroidBridge::SendGameMessageToPlatform(105, "slot");
    AndroidBridge::SendGameMessageToPlatform(-2);
    app.Step(10);
    EXPECT_TRUE(receiver->got.empty());
}

TEST_F(AndroidBridgeTest, PeerReportsItsPlatformInformation)
{
    UsePeer();
    EXPECT_TRUE(AndroidBridge::HasActivity());
    auto info = Parsed(AndroidBridge::GetInfo());
    EXPECT_EQ(info["mServertype"], "public_server");
    EXPECT_EQ(info["mChannel"], 2);
    EXPECT_EQ(info["mCompany"], "某某科技");
    EXPECT_EQ(info["mQQ"], "12345");
    // An "info" text replaces the generated JSON and is returned as it stands; the channel, not
    // being given, stays 0.
    auto& raw = UsePeer(R"({"info": "not the four members"})");
    EXPECT_EQ(AndroidBridge::GetInfo(), "not the four members");
    EXPECT_EQ(raw.channel, 0);
}

TEST_F(AndroidBridgeTest, ReplyArrivesInALaterFrameOnTheMainThread)
{
    auto& peer = UsePeer();
    Time::timeScale = 0.f; // the peer keeps real time
    long sent = Time::frameCount;
    AndroidBridge::SendGameMessageToPlatform(201);
    // The reply must not arrive inside the send itself, or game code would be re-entered from its
    // own call.
    EXPECT_TRUE(receiver->got.empty());
    app.Step();
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].frame, sent + 1);
    EXPECT_EQ(receiver->got[0].thread, std::this_thread::get_id());
    auto msg = Parsed(receiver->got[0].text);
    EXPECT_EQ(msg["iMsgId"], 201);
    EXPECT_EQ(msg["iPararm1"], 1);
    ASSERT_EQ(peer.SentMessages().size(), 1u);
    // A send without text is recorded as having none, which is kept distinct from an empty string.
    EXPECT_FALSE(peer.SentMessages()[0].text.has_value());
}

TEST_F(AndroidBridgeTest, DelayedReplyWaitsItsRealTimeAndShowsTheVideoScreen)
{
    auto& peer = UsePeer();
    std::vector<std::pair<int, bool>> screen;
    peer.videoScreen = [&](int id, bool showing) { screen.push_back({id, showing}); };
    Time::timeScale = 0.f;
    double sentAt = Time::realtimeSinceStartup;
    AndroidBridge::SendGameMessageToPlatform(205, "video-slot");
    // The screen is reported as showing within the send, before any frame has passed.
    EXPECT_EQ(screen, (std::vector<std::pair<int, bool>>{{205, true}}));
    // The limit of 100 steps is about 1.67 seconds at 60 frames a second, well beyond the 0.5
    // second delay.
    ASSERT_TRUE(app.StepUntil([&] { return !receiver->got.empty(); }, 100));
    // The small tolerance absorbs rounding in the summed frame times. The upper bound allows two
    // frames of lateness, so the reply is due between 0.5 and about 0.533 seconds after the send.
    EXPECT_GE(Time::realtimeSinceStartup + 1e-9, sentAt + 0.5);
    EXPECT_LT(Time::realtimeSinceStartup, sentAt + 0.5 + 2.0 / 60.0);
    EXPECT_EQ(Parsed(receiver->got[0].text)["iPararm1"], 0);
    EXPECT_EQ(screen.back(), (std::pair<int, bool>{205, false}));
    EXPECT_EQ(peer.SentMessages()[0].text, "video-slot");
}

TEST_F(AndroidBridgeTest, AReportCarriesItsRequestsSerialBackUnlessThePeerDoesNotEcho)
{
    auto& peer = UsePeer(R"({"receiver": "Bridge", "method": "OnMessage",
        "replies": {"105": {"code": 1, "repeat": 2}, "205": {"screen": true, "seconds": 0.1, "echo": false},
                    "201": {"code": 1}}})");
    AndroidBridge::SendGameMessageToPlatform(105, "slot", 7);
    AndroidBridge::SendGameMessageToPlatform(205, "slot", 8);
    AndroidBridge::SendGameMessageToPlatform(201);
    // Four reports are expected: two for 105, which repeats, and one each for 205 and 201.
    ASSERT_TRUE(app.StepUntil([&] { return receiver->got.size() >= 4; }, 120));
    std::map<int, std::vector<nlohmann::json>> byId;
    // Grouping by id keeps the checks independent of the order in which replies with different
    // delays arrive.
    for (const auto& g : receiver->got) byId[Parsed(g.text)["iMsgId"]].push_back(Parsed(g.text));
    ASSERT_EQ(byId[105].size(), 2u);
    for (const auto& m : byId[105]) EXPECT_EQ(m["iSerial"], 7); // a repeat is the same report
    EXPECT_FALSE(byId[205].at(0).contains("iSerial"));            // after the screen, without the serial
    EXPECT_FALSE(byId[201].at(0).contains("iSerial"));            // sent without one
    EXPECT_EQ(peer.SentMessages()[0].serial, 7);
    // A send without a serial is recorded with 0, and its reply leaves the member out instead of
    // carrying a zero.
    EXPECT_EQ(peer.SentMessages()[2].serial, 0);
}

TEST_F(AndroidBridgeTest, RepliesDueTogetherArriveInSendOrderAndUnknownIdsGetNone)
{
    auto& peer = UsePeer();
    AndroidBridge::SendGameMessageToPlatform(299);
    AndroidBridge::SendGameMessageToPlatform(201);
    // 104 has no entry in the peer's replies, so it is recorded as sent but nothing is queued for
    // it: three sends, two deliveries.
    AndroidBridge::SendGameMessageToPlatform(104, "");
    app.Step(3);
    ASSERT_EQ(receiver->got.size(), 2u);
    EXPECT_EQ(receiver->got[0].text, "{oops"); // a raw reply goes through as it is
    EXPECT_EQ(Parsed(receiver->got[1].text)["iMsgId"], 201);
    EXPECT_EQ(peer.PendingReplies(), 0u);
    EXPECT_EQ(peer.SentMessages().size(), 3u);
}

TEST_F(AndroidBridgeTest, BrokenConfigurationIsLoggedNeverFatal)
{
    auto& peer = UsePeer();
    for (const char* logged : {"reply abc: the key must be a message id", "reply 206: \"code\" has the wrong type",
                               "reply 207 must be an object"})
        EXPECT_TRUE(app.log().Contains(LogLevel::Error, logged)) << logged;
    // A broken entry is dropped alone; the valid ones beside it stay usable.
    EXPECT_EQ(peer.replies.count(201), 1u);
    EXPECT_EQ(peer.replies.count(206), 0u);

    // In turn: an object cut short, valid JSON that is not an object, empty text, and bytes that
    // are not UTF-8. Each gives a null peer and the same log line.
    for (const char* text : {"{\"channel\": 2", "[1, 2]", "", "\xff\xfe"}) {
        EXPECT_EQ(SimulatedAndroidSide::FromJson(text, "bad.json"), nullptr);
        EXPECT_TRUE(app.log().Contains(LogLevel::Error, "bad.json is not a JSON object"));
    }
    EXPECT_FALSE(AndroidBridge::Get().UseSimulated("/nonexistent/peer.json"));
    // The earlier peer is gone too: a failed load leaves the bridge with no Android side rather
    // than with the previous one.
    EXPECT_FALSE(AndroidBridge::HasActivity());
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "running without an Android side"));
}

TEST_F(AndroidBridgeTest, MessagesReachOnlyALiveNamedReceiver)
{
    AndroidBridge::Get().PostMessage("Nobody", "OnMessage", "x");
    AndroidBridge::Get().PostMessage("Bridge", "NoSuchMethod", "x");
    app.Step();
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "Nobody.OnMessage dropped: no such receiver object"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "Bridge.NoSuchMethod dropped: no component takes it"));
    // A name from the other side, however long, is echoed cut short.
    AndroidBridge::Get().PostMessage(std::string(50000, 'R'), "OnMessage", "x");
    app.Step();
    // The logged size covers the whole name: 50000 for the object, 1 for the dot and 9 for
    // OnMessage make 50010.
    ASSERT_TRUE(app.log().Contains(LogLevel::Warning, "(50010 bytes) dropped: no such receiver object"));
    for (const auto& e : app.log().Entries()) EXPECT_LT(e.text.size(), 1000u);

    // The message is posted while the receiver still lives and is dropped because the object is
    // destroyed before the next step, so the receiver is looked up at delivery and not at posting.
    AndroidBridge::Get().PostMessage("Bridge", "OnMessage", "late");
    Destroy(receiver->gameObject());
    app.Step(2);
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "Bridge.OnMessage dropped"));
}

TEST_F(AndroidBridgeTest, MessagesPostedFromAnotherThreadAreDeliveredOnTheMainThread)
{
    std::thread poster([] {
        for (int i = 0; i < 50; ++i) AndroidBridge::Get().PostMessage("Bridge", "OnMessage", std::to_string(i));
    });
    // Joining first means all 50 messages are queued before the step, so one frame must deliver
    // them all, in posting order.
    poster.join();
    app.Step();
    ASSERT_EQ(receiver->got.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(receiver->got[i].text, std::to_string(i));
        EXPECT_EQ(receiver->got[i].thread, std::this_thread::get_id());
    }
}

TEST(AndroidOption, TheOptionChoosesTheSimulatedPeer)
{
    std::string dir = TestApp::MakeTempDir();
    std::string file = dir + "/peer.json";
    std::ofstream(file) << R"({"channel": 3, "serverType": "dev_server"})";
    Options o;
    o.androidFile = file;
    {
        // The scope ends this application before the plain one is built. The bridge is reached
        // through static calls, so the second application also shows that the peer does not
        // outlive the first.
        TestApp app(o);
        EXPECT_TRUE(AndroidBridge::HasActivity());
        EXPECT_NE(AndroidBridge::GetInfo().find("\"mChannel\":3"), std::string::npos);
    }
    TestApp plain;
    EXPECT_FALSE(AndroidBridge::HasActivity());
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// Each sample peer says what it is: "...Store.json" is a store installation whose start chain and
// rewarded video are answered; "...Dev.json" a development installation, which skips the
// channel's start (and so its ads) and answers nothing.
TEST(AndroidPeers, SamplePeersLoadCleanlyAndAreWhatTheirNamesSay)
{
    // Capturing starts before the first file is loaded, so the empty log at the end covers every
    // sample.
    engine::LogCapture log;
    int stores = 0, developments = 0;
    for (auto& entry : std::filesystem::directory_iterator(DARTSLICE_SOURCE_DIR "/assets/Settings/AndroidPeers")) {
        SCOPED_TRACE(entry.path().string());
        auto peer = SimulatedAndroidSide::FromFile(entry.path().string());
        ASSERT_NE(peer, nullptr);
        auto info = nlohmann::json::parse(peer->GetInfo());
        // A channel's message ids start at its number times 100: channel 2 gives base 200, so 201,
        // 202, 205 and 220 are looked up below.
        int base = info["mChannel"].get<int>() * 100;
        EXPECT_GT(base, 0);
        std::string name = entry.path().stem().string();
        auto endsWith = [&](const std::string& tail) {
            // The strict comparison requires something before the suffix, so a file named just
            // Store.json would not count as a store.
            return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (endsWith("Store")) {
            ++stores;
            EXPECT_EQ(info["mServertype"], "public_server");
            EXPECT_EQ(peer->replies.count(base + 1), 1u); // advertising initialisation is answered
            EXPECT_EQ(peer->replies.count(base + 2), 1u); // so is the game centre's
            if (base == 300) EXPECT_EQ(peer->replies.count(base + 7), 1u); // and HUAWEI's login
            EXPECT_EQ(peer->replies.count(base + 5), 1u); // so is a rewarded video
            EXPECT_EQ(peer->replies.count(base + 20), 1u); // and the share call
        } else {
            // Any other ending fails here, so a new sample must take one of the two suffixes.
            ASSERT_TRUE(endsWith("Dev")) << "a sample peer is a Store or a Dev installation";
            ++developments;
            EXPECT_EQ(info["mServertype"], "dev_server");
            EXPECT_TRUE(peer->replies.empty()) << "a development installation starts no channel service";
        }
    }
    // The exact counts keep the loop from passing on an empty directory, and have to be changed
    // when a sample is added or removed.
    EXPECT_EQ(stores, 4);
    EXPECT_EQ(developments, 1);
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
