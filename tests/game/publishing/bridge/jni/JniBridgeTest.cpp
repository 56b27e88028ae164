// The framework's message flows through the real JNI side and the Java desktop peer, with the
// expectations the simulated peer's tests have: the start chain from the platform information to
// the channel's initialisations, a video request and its report, malformed and unknown replies.
#include "tests/game/publishing/bridge/Framework.h"

#include "engine/android/backend/DesktopJavaPeer.h"
#include "engine/core/Time.h"
#include "engine/net/Services.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/bridge/HONORSDKComponent.h"
#include "game/publishing/entry/PlatformMessage.h"
#include "tests/support/JvmEnvironment.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"
#include "tests/support/VideoReportCases.h"

#include <gtest/gtest.h>

using namespace QZR;
using engine::LogLevel;

// The tests send real messages into a Java VM and judge the bridge by what comes back. UseJavaPeer
// installs a Java side scripted by the PEER text, and BuildFramework then creates the objects that
// receive replies, so the peer has to be chosen first. Channel components send, Until steps the
// app while the replies arrive, and SentIds reads back from Java what reached it. The VM
// environment is registered at namespace scope, so gtest sets it up once before the first test and
// every test shares it.
testing::Environment* const jvm = testing::AddGlobalTestEnvironment(new JvmEnvironment);

namespace {

// Replies are keyed by message id, which is channel times 100 plus event: 105 is event 5 of
// channel 1. Several are deliberately bad: 106 is not JSON, 107 parses but has no iPararm1, and
// 203 is an event VIVO's row does not list.
const char* PEER = R"({"channel": 1, "serverType": "public_server", "company": "某某科技有限公司", "contact": "10086",
  "replies": {"101": {"code": 1}, "102": {"code": 1, "delay": 0.2}, "105": {"code": 1, "delay": 0.5, "video": true},
              "106": {"text": "{oops"}, "107": {"text": "{\"iMsgId\": 105}"}, "203": {"code": 1},
              "305": {"code": 0}, "607": {"code": 1}}})";

class JniBridgeTest : public JniTest {
protected:
    JniBridgeTest()
    {
        // The app member is constructed before this body runs, so the address is set on a started
        // app. It names a loopback port, so no remote configuration request leaves the machine.
        engine::Services::Set("remoteConfig", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()));
    }
    bool Until(const std::function<bool()>& pred) { return StepUntilNetwork(app, pred, 10); }
    std::vector<int> SentIds()
    {
        std::vector<int> ids;
        // Arrival order and repeats are kept, because the tests compare the whole list.
        for (auto& s : engine::DesktopJavaPeer::Received(JvmEnvironment::Vm())) ids.push_back(s.id);
        return ids;
    }
    TestApp app;
};

TEST_F(JniBridgeTest, StartChainFromThePlatformInformationToTheChannelsInitialisations)
{
    ASSERT_TRUE(UseJavaPeer(PEER));
    BuildFramework();
    app.Step();
    EXPECT_TRUE(GameEntry::CommonSDK()->m_GameHelperJavaClass);
    EXPECT_EQ(PlatformMessage::mServertype, PlatformMessage::SERVER_PUBLIC);
    EXPECT_EQ(PlatformMessage::mChannel, PlatformMessage::PLATFORM_OPPO);
    EXPECT_EQ(PlatformMessage::mCompany, "某某科技有限公司");
    EXPECT_EQ(PlatformMessage::mQQ, "10086");
    std::vector<std::string> chain;
    auto oppo = GameEntry::OPPOSDK();
    // The second initialisation is sent from inside the first one's callback, so ids 101, 102 in
    // that order show that the reply to 101 had come back before 102 went out.
    oppo->OPPOADInit(std::nullopt, [&](int code) {
        chain.push_back("ad " + std::to_string(code));
        oppo->OPPOGameCenterInit(std::nullopt, [&](int c) { chain.push_back("centre " + std::to_string(c)); });
    });
    ASSERT_TRUE(Until([&] { return chain.size() == 2; }));
    EXPECT_EQ(chain, (std::vector<std::string>{"ad 1", "centre 1"}));
    EXPECT_EQ(SentIds(), (std::vector<int>{101, 102}));
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "CommonSDKComponent.SendGameMessageToPlatform iMsgId:102"));
}

TEST_F(JniBridgeTest, EachVideoReportSettlesTheRequestWhoseSerialItCarries)
{
    engine::JniAndroidSide* side = UseJavaPeer(PEER);
    ASSERT_TRUE(side);
    std::vector<std::pair<int, bool>> screen;
    // Set before anything is sent, so that it also records the opening of the first video screen.
    side->videoScreen = [&](int id, bool showing) { screen.push_back({id, showing}); };
    BuildFramework();
    auto& book = AdMgr::Instance()->Requests();
    // Both requests are open together and both go out as message 105, so the id cannot tell their
    // reports apart; only the serial returned by Open can.
    long first = book.Open({"first", {}}, engine::Time::realtimeSinceStartup);
    long second = book.Open({"second", {}}, engine::Time::realtimeSinceStartup);
    GameEntry::OPPOSDK()->OPPOADVideoPlay("slot-1", first);
    GameEntry::OPPOSDK()->OPPOADVideoPlay("slot-2", second);
    EXPECT_EQ(book.OpenCount(), 2u); // never inside the send
    ASSERT_TRUE(Until([&] { return book.OpenCount() == 0; }));
    ASSERT_EQ(book.Paid().size(), 2u); // each by its own report
    EXPECT_EQ(book.Paid()[0].serial, first);
    EXPECT_EQ(book.Paid()[1].serial, second);
    // Both videos are sent before a frame runs and each report waits 0.5, so both screens open
    // before either closes.
    EXPECT_EQ(screen, (std::vector<std::pair<int, bool>>{{105, true}, {105, true}, {105, false}, {105, false}}));
    auto sent = engine::DesktopJavaPeer::Received(JvmEnvironment::Vm());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].text, "slot-2");
    EXPECT_EQ(sent[1].serial, second);
}

// Each case of the audit makes its own app.
class JniRewardTest : public JniTest {};

TEST_F(JniRewardTest, EachReportOrderOfTheAuditPaysOnlyTheRequestItNamesThroughTheJavaVm)
{
    // Only the way the peer is installed is supplied here. The ASSERT_TRUE leaves just the lambda
    // when it fails, not the test.
    ads::ExpectEveryReportOrderToPayOnlyTheRequestItNames([](const std::string& json) { ASSERT_TRUE(UseJavaPeer(json)); });
}

TEST_F(JniBridgeTest, MalformedAndUnknownRepliesAreLoggedOrDroppedAndTheNextOneStillRuns)
{
    ASSERT_TRUE(UseJavaPeer(PEER));
    BuildFramework();
    // HONOR has no child under the framework root, so this component can send 607 but the
    // framework does not route the reply to it.
    HONORSDKComponent* honor = engine::GameObject::Create("HONOR")->AddComponent<HONORSDKComponent>();
    std::vector<int> honorLogin;
    auto& book = AdMgr::Instance()->Requests();
    GameEntry::OPPOSDK()->OPPOCommon(OPPOSDKComponent::EVENT_ADKAIPING, "");       // 106: not JSON
    GameEntry::OPPOSDK()->OPPOCommon(OPPOSDKComponent::EVENT_OPPOLOGIN, "");       // 107: no code
    GameEntry::VIVOSDK()->VIVOCommon(ChannelSDKComponent::EVENT_ADBANNER, "banner"); // 203: no such event
    honor->HONORILogin(std::nullopt, [&](int c) { honorLogin.push_back(c); });        // 607: nobody's range
    // Code 0 for 305 has no delay while 105 waits 0.5, so HUAWEI's request ends first, and the bad
    // replies are in before the wait is over.
    GameEntry::HUAWEISDK()->HUAWEIADVideoPlay("v", book.Open({"huawei", {}}, engine::Time::realtimeSinceStartup));
    GameEntry::OPPOSDK()->OPPOADVideoPlay("v", book.Open({"oppo", {}}, engine::Time::realtimeSinceStartup));
    ASSERT_TRUE(Until([&] { return book.OpenCount() == 0; }));
    EXPECT_EQ(ads::Endings(), (std::vector<std::string>{"closed", "paid"})); // HUAWEI reported 0, OPPO 1
    EXPECT_TRUE(honorLogin.empty());
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "not a JSON object, dropped: {oops"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "OPPO reply without an integer \"iPararm1\" dropped"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "PlatformMessage.PLATFORM_VIVO No EventId:3"));
    // Only 203 counts here: 607 lies outside the ranges of the published channels and is dropped
    // without this error.
    EXPECT_EQ(app.log().Count("No EventId"), 1);
    EXPECT_EQ(SentIds(), (std::vector<int>{106, 107, 203, 607, 305, 105}));
}

} // namespace
