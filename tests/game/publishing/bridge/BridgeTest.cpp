// The Android bridge seen from the framework: message ids per channel, replies routed by id to
// the kept callbacks in a later frame, and replies that are dropped or logged.
#include "tests/game/publishing/bridge/Framework.h"

#include "engine/core/Time.h"
#include "engine/net/Services.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/bridge/HONORSDKComponent.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/AdChain.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace QZR;
using engine::LogLevel;

namespace {

// Replies are keyed by message id, the channel's base plus the event: 105 is event 5 of the
// channel at 100, 305 the same event of the one at 300. Here 105 reports success and 305 a
// failure.
const char* PEER = R"({"channel": 1, "serverType": "dev_server",
  "replies": {"105": {"code": 1}, "305": {"code": 0}, "203": {"code": 1}, "607": {"code": 1}, "101": {"code": 1}}})";

// Members are built before the constructor's body runs, so the app already exists when the service
// address is set.
class BridgeTest : public ::testing::Test {
protected:
    BridgeTest()
    {
        // Nothing listens on this port, so a remote config request fails locally and can't
        // influence the tests.
        engine::Services::Set("remoteConfig", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()));
    }
    // Takes the route of a real reply, through the bridge to the receiver object by name, so
    // nothing happens until the app steps.
    void Reply(const std::string& text)
    {
        engine::AndroidBridge::Get().PostMessage(CommonSDKComponent::RECEIVER_NAME, "OnMessageFromPlatform2Game", text);
    }
    TestApp app;
};

// Two requests are open at the same time, and each gets its own report because its serial travels
// with the message. Repeating the report for serial 2 afterwards must leave the paid count at two.
TEST_F(BridgeTest, AVideoReportSettlesOnlyTheRequestItNamesAndOnlyOnce)
{
    auto& peer = UsePeer(PEER);
    BuildFramework();
    auto& book = AdMgr::Instance()->Requests();
    long first = book.Open({"first", {}}, engine::Time::realtimeSinceStartup);
    long second = book.Open({"second", {}}, engine::Time::realtimeSinceStartup);
    GameEntry::OPPOSDK()->OPPOADVideoPlay("slot-1", first);
    GameEntry::OPPOSDK()->OPPOADVideoPlay("slot-2", second);
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "OPPO video play  =>slot-2"));
    EXPECT_EQ(book.OpenCount(), 2u); // never inside the send
    app.Step(3);
    ASSERT_EQ(book.Paid().size(), 2u); // each by its own report, oldest first
    EXPECT_EQ(book.Paid()[0].serial, first);
    EXPECT_EQ(book.Paid()[1].serial, second);
    Reply(R"({"iMsgId": 105, "iPararm1": 1, "iSerial": 2})");
    app.Step();
    EXPECT_EQ(book.Paid().size(), 2u); // once
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "video report (code 1, serial 2) matches no open request, dropped"));
    // Still two messages: the repeated report caused no new send.
    ASSERT_EQ(peer.SentMessages().size(), 2u);
    EXPECT_EQ(peer.SentMessages()[1].id, 105);
    EXPECT_EQ(peer.SentMessages()[1].text, "slot-2");
    EXPECT_EQ(peer.SentMessages()[1].serial, second);
}

// Three replies with three fates. 305 carries code 0 and closes the Huawei request, 203 reaches
// the Vivo channel, which has no handler for event 3 and logs it, and 607 falls in a range that no
// channel takes.
TEST_F(BridgeTest, RepliesReachTheirChannelsCallbackOrAreDropped)
{
    UsePeer(PEER);
    BuildFramework();
    HONORSDKComponent* honor = engine::GameObject::Create("HONOR")->AddComponent<HONORSDKComponent>();
    std::vector<int> vivoBanner, honorLogin;
    auto& book = AdMgr::Instance()->Requests();
    GameEntry::HUAWEISDK()->HUAWEIADVideoPlay("v", book.Open({"huawei", {}}, engine::Time::realtimeSinceStartup));
    GameEntry::VIVOSDK()->VIVOCommon(ChannelSDKComponent::EVENT_ADBANNER, "banner");
    honor->HONORILogin(std::nullopt, [&](int c) { honorLogin.push_back(c); });
    app.Step(3);
    EXPECT_EQ(ads::Endings(), std::vector<std::string>{"closed"}); // a failure code closes the request
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "PlatformMessage.PLATFORM_VIVO No EventId:3"));
    EXPECT_TRUE(honorLogin.empty()); // 600-699 is nobody's range, and silently so
    // A count of one shows that the Vivo reply alone was logged.
    EXPECT_EQ(app.log().Count("No EventId"), 1);
    EXPECT_FALSE(app.log().Contains("HONOR reply"));
}

// Sends through six channels and checks the last message each time. The bases run from 100 for
// OPPO to 600 for HONOR, so event 8 gives 308 for Huawei and 608 for HONOR. The peer reports
// channel 3 throughout, which doesn't hold back the others.
TEST_F(BridgeTest, EveryChannelSendsBasePlusEventWithItsText)
{
    auto& peer = UsePeer(R"({"channel": 3})");
    BuildFramework();
    HONORSDKComponent* honor = engine::GameObject::Create("HONOR")->AddComponent<HONORSDKComponent>();
    auto none = [](int) {};
    struct Case {
        std::function<void()> send;
        int id;
        // A missing text and an empty one are different: the first stays nullopt on the Android
        // side, the second arrives as "".
        std::optional<std::string> text;
        const char* log;
    };
    const Case cases[] = {
        {[&] { GameEntry::OPPOSDK()->OPPOADInit(std::nullopt, none); }, 101, std::nullopt, "OPPO AD init =>"},
        {[&] { GameEntry::OPPOSDK()->OPPOCommon(OPPOSDKComponent::EVENT_MORE, ""); }, 112, "", "OPPO OPPOCommon =>12"},
        {[&] { GameEntry::VIVOSDK()->VIVOGameCenterInit(std::nullopt, none); }, 202, std::nullopt, "VIVO GameCenter Init =>"},
        {[&] { GameEntry::VIVOSDK()->VIVOCommon(VIVOSDKComponent::EVENT_ADMODELVIEW, "native"); }, 210, "native", "VIVO VIVOCommon =>10"},
        {[&] { GameEntry::HUAWEISDK()->HUAWEILogin(std::nullopt, none); }, 307, std::nullopt, "HUAWEI Login =>"},
        {[&] { GameEntry::HUAWEISDK()->HUAWEIADInsterVideoPlay("iv", none); }, 308, "iv", "HUAWEI inster video play  =>iv"},
        {[&] { GameEntry::OhayooSDK()->OhayooCommon(OhayooSDKComponent::EVENT_OPENPRIVACY); }, 410, std::nullopt, "Ohayoo OhayooCommon =>10"},
        {[&] { GameEntry::XiaoMiSDK()->XiaoMiLogin("x", none); }, 507, "x", "XiaoMi Login =>x"},
        {[&] { honor->HONORADInsterVideoPlay(std::nullopt, none); }, 608, std::nullopt, "HONOR inster video play  =>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The count before the call proves that one call sends exactly one message.
        size_t before = peer.SentMessages().size();
        c.send();
        ASSERT_EQ(peer.SentMessages().size(), before + 1);
        EXPECT_EQ(peer.SentMessages().back().id, c.id);
        EXPECT_EQ(peer.SentMessages().back().text, c.text);
        EXPECT_TRUE(app.log().Contains(LogLevel::Info, c.log));
    }
    // Base 500 plus event 95. Only the id is computed here; nothing is sent.
    EXPECT_EQ(GameEntry::XiaoMiSDK()->GetMessageId(XiaoMiSDKComponent::EVENT_OnInit), 595);
}

// The callbacks are registered as init, centre, inster, but the replies are queued as 108, 101,
// 102. The result must follow the order of arrival, and one step must empty the whole queue.
TEST_F(BridgeTest, RepliesQueuedBeforeAnUpdateAreAllHandledInItOldestFirst)
{
    BuildFramework();
    std::vector<std::string> order;
    auto oppo = GameEntry::OPPOSDK();
    oppo->OPPOADInit(std::nullopt, [&](int c) { order.push_back("init " + std::to_string(c)); });
    oppo->OPPOGameCenterInit(std::nullopt, [&](int c) { order.push_back("centre " + std::to_string(c)); });
    oppo->OPPOADInsterVideoPlay(std::nullopt, [&](int c) { order.push_back("inster " + std::to_string(c)); });
    auto* helper = engine::World::Get().Find(CommonSDKComponent::RECEIVER_NAME)->GetComponent<CommonSDKHelper>();
    ASSERT_NE(helper, nullptr);
    // Calls the receiver directly, without the bridge, so that the queue can be inspected before
    // the next update.
    helper->OnMessageFromPlatform2Game(R"({"iMsgId": 108, "iPararm1": 1})");
    helper->OnMessageFromPlatform2Game(R"({"iMsgId": 101, "iPararm1": 2})");
    helper->OnMessageFromPlatform2Game(R"({"iMsgId": 102, "iPararm1": 3})");
    EXPECT_TRUE(order.empty()); // the receiver only queues
    EXPECT_EQ(helper->msgQueue.size(), 3u);
    app.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"inster 1", "init 2", "centre 3"}));
    EXPECT_TRUE(helper->msgQueue.empty());
}

// A request is open while twelve replies arrive, of which the last alone is usable. Had one of the
// broken ones with code 1 been accepted, the request would have ended as "paid" and not "closed".
TEST_F(BridgeTest, MalformedRepliesAreLoggedAndDroppedAndTheNextOneStillRuns)
{
    BuildFramework();
    auto& book = AdMgr::Instance()->Requests();
    GameEntry::OPPOSDK()->OPPOADVideoPlay("v", book.Open({"oppo", {}}, engine::Time::realtimeSinceStartup));
    // The list covers broken JSON, a JSON value that is no object, empty text, an invalid UTF-8
    // byte, fields missing or of the wrong type, a negative serial, an id too large for 32 bits
    // and a negative id. Code 7 comes last: it is an integer but not the success code, so it
    // closes the request unpaid.
    for (const char* text : {"{oops", "[105, 1]", "", "\xff", R"({"iMsgId": "105", "iPararm1": 1})",
                             R"({"iMsgId": 105})", R"({"iMsgId": 105, "iPararm1": "1"})",
                             R"({"iMsgId": 105, "iPararm1": 1, "iSerial": "1"})", R"({"iMsgId": 105, "iPararm1": 1, "iSerial": -1})",
                             R"({"iMsgId": 99999999999, "iPararm1": 1})", R"({"iMsgId": -205, "iPararm1": 1})",
                             R"({"iMsgId": 105, "iPararm1": 7})"})
        Reply(text);
    app.Step();
    EXPECT_EQ(ads::Endings(), std::vector<std::string>{"closed"}); // by the code 7, the last
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "OPPO video report with a broken \"iSerial\" dropped"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "not a JSON object, dropped: {oops"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "reply without an integer \"iMsgId\" dropped"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "OPPO reply without an integer \"iPararm1\" dropped"));
}

// Both replies wait in the same queue and are handled in one step. The exception from the first
// must be caught and logged per reply, or the second callback would not run in that step.
TEST_F(BridgeTest, ACallbackThatThrowsDoesNotHoldBackTheRepliesBehindIt)
{
    BuildFramework();
    std::vector<int> init;
    GameEntry::OPPOSDK()->OPPOGameCenterInit(std::nullopt, [](int) { throw std::runtime_error("boom"); });
    GameEntry::OPPOSDK()->OPPOADInit(std::nullopt, [&](int c) { init.push_back(c); });
    Reply(R"({"iMsgId": 102, "iPararm1": 1})");
    Reply(R"({"iMsgId": 101, "iPararm1": 1})");
    app.Step();
    EXPECT_EQ(init, (std::vector<int>{1}));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "boom"));
}

// With no peer set up the Java class stays empty, and sends do nothing, without an error. The
// request remains open after 30 frames because no report comes, and the login callback is not
// called.
TEST_F(BridgeTest, WithoutAnAndroidActivitySendsAreSilentAndNoReplyArrives)
{
    BuildFramework();
    auto sdk = GameEntry::CommonSDK();
    EXPECT_FALSE(sdk->m_GameHelperJavaClass);
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "Platform Init com.vorpa.minigame.MessageMaster"));
    std::vector<int> got;
    auto& book = AdMgr::Instance()->Requests();
    GameEntry::OPPOSDK()->OPPOADVideoPlay("v", book.Open({"oppo", {}}, engine::Time::realtimeSinceStartup));
    GameEntry::HUAWEISDK()->HUAWEILogin(std::nullopt, [&](int c) { got.push_back(c); });
    app.Step(30);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(book.OpenCount(), 1u);
    EXPECT_FALSE(app.log().Contains("SendGameMessageToPlatform"));
    // Asking for platform information gives an empty string here and logs that there is no Android
    // object.
    EXPECT_EQ(sdk->GetPlatformInfo(), "");
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "不存在安卓对象"));
}

// Replies find the receiver by its name, so it must outlive a change of scene, and it therefore
// belongs to the persistent scene.
TEST_F(BridgeTest, TheReceiverLivesOutsideTheScenes)
{
    BuildFramework();
    auto sdk = GameEntry::CommonSDK();
    engine::GameObject* receiver = sdk->m_PlatformObject.Get();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->name, CommonSDKComponent::RECEIVER_NAME);
    EXPECT_EQ(receiver->scene(), engine::World::Get().PersistentScene());
    // The component kept by the SDK must be the one on that object, so both refer to the same
    // message queue.
    EXPECT_TRUE(sdk->m_CommonSDKHelper == receiver->GetComponent<CommonSDKHelper>());
}

} // namespace
