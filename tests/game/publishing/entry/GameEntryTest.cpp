// The framework entry: the registry of its children, the platform information from the Android
// side into PlatformMessage, the remote configuration switch chosen by channel, and the first
// scene that still reaches the menu with the framework carried over.
#include "tests/game/publishing/bridge/Framework.h"

#include "engine/content/SceneManager.h"
#include "engine/net/Services.h"
#include "engine/ui/TextLimit.h"
#include "game/publishing/entry/PlatformMessage.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace QZR;
using engine::LogLevel;

namespace {

// Serves the remote configuration file with the given body and status.
struct RemoteConfig {
    // The body and status are copied into both lambdas, because the server goes on answering after
    // the constructor's arguments are gone.
    RemoteConfig(std::string body, int status = 200)
        : server([body, status](httplib::Server& s) {
              s.Get("/remote.json", [body, status](const httplib::Request&, httplib::Response& res) {
                  res.status = status;
                  res.set_content(body, "application/json");
              });
          })
    {
        // Registered only once the server member exists, since the address comes from it. A test
        // creates this struct before BuildFramework, so the entry finds the address when it
        // starts.
        engine::Services::Set("remoteConfig", server.Url("/remote.json"));
    }
    LoopbackServer server;
};

// The channel goes in as a bare JSON number: Peer(2) starts with {"channel": 2. The company and
// contact written here are what the first test expects in mCompany and mQQ.
std::string Peer(int channel)
{
    return R"({"channel": )" + std::to_string(channel) +
           R"(, "serverType": "public_server", "company": "某某科技有限公司", "contact": "10086"})";
}

// The text as the inside of a JSON string.
std::string Quoted(const std::string& text)
{
    // Only quotes and backslashes are escaped, so {"a"} becomes {\"a\"}. The text must hold no
    // control characters such as newlines, which JSON would want escaped too. Multi-byte UTF-8
    // passes through unchanged, as none of its bytes equals either character.
    std::string out;
    for (char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out;
}

bool Fetched(TestApp& app)
{
    // True means the request has ended, not that it succeeded: a logged error and the offline line
    // count as well, so callers check mNetSwitch themselves. An answer that merely leaves the
    // switch off matches none of the three and runs into the limit.
    return StepUntilNetwork(app, [&] {
        return app.log().Contains("请求错误") || app.log().Contains("the game plays offline") || PlatformMessage::mNetSwitch;
    }, 10);
}

TEST(GameEntry, PlatformInformationFromTheAndroidSideFillsTheStatics)
{
    TestApp app;
    RemoteConfig config(R"({"hw": false, "vivo": true, "oppo": false})");
    UsePeer(Peer(2));
    BuildFramework();
    EXPECT_TRUE(GameEntry::CommonSDK() && GameEntry::VIVOSDK() && GameEntry::OPPOSDK() && GameEntry::HUAWEISDK() &&
                GameEntry::OhayooSDK() && GameEntry::XiaoMiSDK());
    // One step is enough for the platform information, which is checked straight after it; the
    // remote file comes over the network and has to be waited for.
    app.Step();
    EXPECT_EQ(PlatformMessage::mServertype, PlatformMessage::SERVER_PUBLIC);
    EXPECT_EQ(PlatformMessage::mChannel, PlatformMessage::PLATFORM_VIVO);
    EXPECT_EQ(PlatformMessage::mCompany, "某某科技有限公司");
    EXPECT_EQ(PlatformMessage::mQQ, "10086");
    ASSERT_TRUE(Fetched(app));
    EXPECT_TRUE(PlatformMessage::mNetSwitch); // the "vivo" member
}

TEST(GameEntry, TheRemoteSwitchIsTheMemberOfTheChannel)
{
    // Only the member the channel reads is true; 0 is the editor channel (no Android side).
    const std::pair<int, const char*> cases[] = {{1, "oppo"}, {2, "vivo"}, {3, "hw"}, {5, "hw"}, {6, "hw"}, {0, "hw"}};
    for (auto [channel, member] : cases) {
        SCOPED_TRACE(channel);
        TestApp app;
        std::string body = R"({"hw": false, "vivo": false, "oppo": false, "extra": 1})";
        // Turns the chosen member on in place. The find gives the opening quote, and the member's
        // length plus 4 skips two quotes, the colon and the space: for "vivo" that is 8
        // characters, landing on the f of false. "true " with its trailing space fills the same 5
        // characters and is still valid JSON.
        body.replace(body.find(std::string("\"") + member + "\": false") + std::strlen(member) + 4, 5, "true ");
        RemoteConfig config(body);
        if (channel) UsePeer(Peer(channel));
        BuildFramework();
        app.Step();
        EXPECT_EQ(PlatformMessage::mChannel, channel);
        EXPECT_TRUE(Fetched(app)) << body;
        EXPECT_TRUE(PlatformMessage::mNetSwitch) << body;
    }
}

TEST(GameEntry, AFailedOrUnreadableRemoteFileLeavesTheSwitchOff)
{
    struct Case {
        std::string body;
        int status;
        const char* logged;
    };
    // The first two bodies would turn the switch on if they were read, so only the status keeps it
    // off. The last has the other members true, which must not stand in for the missing "hw".
    const Case cases[] = {
        {R"({"hw": true})", 500, "请求错误: HTTP/1.1 500"},
        {R"({"hw": true})", 404, "请求错误: HTTP/1.1 404"},
        {"not json", 200, "remote configuration has no boolean \"hw\""},
        {R"({"hw": "yes"})", 200, "remote configuration has no boolean \"hw\""},
        {R"({"vivo": true, "oppo": true})", 200, "remote configuration has no boolean \"hw\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " " + std::to_string(c.status));
        TestApp app;
        RemoteConfig config(c.body, c.status);
        BuildFramework();
        // Waits for the expected line itself, because Fetched doesn't look for the "no boolean"
        // error. It also means the answer has been handled before the switch is checked; an
        // earlier check would pass without proving anything.
        ASSERT_TRUE(StepUntilNetwork(app, [&] { return app.log().Contains(LogLevel::Error, c.logged); }, 10));
        EXPECT_FALSE(PlatformMessage::mNetSwitch);
    }
    // Nothing serving the address is the offline game: one info line, no error.
    TestApp app;
    engine::Services::Set("remoteConfig", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/x");
    BuildFramework();
    ASSERT_TRUE(StepUntilNetwork(app, [&] { return app.log().Contains(LogLevel::Info, "do not answer; the game plays offline"); }, 10));
    EXPECT_FALSE(app.log().Contains(LogLevel::Error, "请求错误: "));
    EXPECT_FALSE(PlatformMessage::mNetSwitch);
}

TEST(GameEntry, BrokenPlatformInformationIsLoggedAndTheEntryCarriesOn)
{
    struct Case {
        const char* info;
        int channel;
        const char* qq;
        const char* logged;
    };
    // The last two cases show that members are read one by one: without mQQ the channel 3 still
    // arrives, and a channel given as the string "3" counts as lacking and stays 0 while mQQ is
    // still filled.
    const Case cases[] = {
        {"not json at all", 0, "", "platform information is not a JSON object"},
        {R"([3])", 0, "", "platform information is not a JSON object"},
        {R"({"mServertype": "dev_server", "mChannel": 3, "mCompany": "c"})", 3, "", "lacks \"mQQ\""},
        {R"({"mServertype": "dev_server", "mChannel": "3", "mCompany": "c", "mQQ": "1"})", 0, "1", "lacks \"mChannel\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        TestApp app;
        // "hw" serves all four cases, since channels 0 and 3 both read that member.
        RemoteConfig config(R"({"hw": true})");
        // The broken text travels as a JSON string inside the peer's own valid JSON, so it has to
        // be escaped; otherwise the peer description would be what fails to parse.
        UsePeer(R"({"info": ")" + Quoted(c.info) + "\"}");
        BuildFramework();
        app.Step();
        EXPECT_TRUE(app.log().Contains(LogLevel::Error, c.logged));
        EXPECT_EQ(PlatformMessage::mChannel, c.channel);
        EXPECT_EQ(PlatformMessage::mQQ, c.qq);
        EXPECT_TRUE(Fetched(app)); // the rest of the start still runs
        EXPECT_TRUE(GameEntry::CommonSDK()->gameObject() != nullptr);
    }
}

TEST(GameEntry, LongTextsOfThePlatformInformationAreCutWithOneWarningEach)
{
    // They end up in the agreement's text on screen: a megabyte of company, 100,000 digits of contact.
    std::string company;
    while (company.size() < (1u << 20)) company += "某某科技";
    std::string contact(100000, '1');
    TestApp app;
    RemoteConfig config(R"({"hw": true})");
    UsePeer(R"({"channel": 2, "serverType": "public_server", "company": ")" + company + R"(", "contact": ")" + contact +
            "\"}");
    BuildFramework();
    app.Step();
    EXPECT_EQ(PlatformMessage::mChannel, PlatformMessage::PLATFORM_VIVO);
    // Pointers keep the megabyte text from being copied into the table.
    const std::pair<const char*, std::pair<const std::string*, const std::string*>> cases[] = {
        {"mCompany", {&PlatformMessage::mCompany, &company}}, {"mQQ", {&PlatformMessage::mQQ, &contact}}};
    for (const auto& [member, values] : cases) {
        SCOPED_TRACE(member);
        const auto& [got, sent] = values;
        EXPECT_LE(got->size(), engine::TextLimit::NAME_BYTES);
        // A cut that keeps characters whole may stop short of the limit. A UTF-8 character has at
        // most 4 bytes, so no more than 3 can be given up.
        EXPECT_GT(got->size(), engine::TextLimit::NAME_BYTES - 4);
        // What is kept must be the exact beginning of what was sent, with no mark added at the
        // end.
        EXPECT_EQ(sent->compare(0, got->size(), *got), 0);
        EXPECT_EQ(app.log().Count(std::string("Text from the Android side's platform information, \"") + member +
                                  "\" is cut to"),
                  1);
    }
}

TEST(GameEntry, TheFirstSceneStillReachesTheMenuWithTheFrameworkCarriedOver)
{
    // A development installation (straight to the menu) whose side still answers the VIVO channel.
    Options o;
    o.scene = "Start";
    o.androidFile = TestApp::MakeTempDir() + "/peer.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // TestApp is given its path. Code 1 in the reply is what the callback receives at the end of
    // the test.
    std::ofstream(o.androidFile) << R"({"channel": 2, "serverType": "dev_server", "company": "本地测试科技有限公司",
        "contact": "10000", "replies": {"201": {"code": 1, "delay": 0.3}}})";
    TestApp app(o);
    engine::Services::Set("remoteConfig", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()));
    app.Step();
    EXPECT_EQ(PlatformMessage::mChannel, PlatformMessage::PLATFORM_VIVO);
    EXPECT_EQ(PlatformMessage::mCompany, "本地测试科技有限公司");
    // Taken before the scene change and used after it, so the later checks concern this same
    // object and not a newly built one.
    auto vivo = GameEntry::VIVOSDK();
    ASSERT_TRUE(vivo);
    ASSERT_TRUE(app.StepUntil([] { return engine::World::Get().ActiveScene()->buildIndex == 1; }, 600));
    ASSERT_TRUE(vivo) << "the framework root survives the scene change";
    std::vector<int> got;
    vivo->VIVOADInit(std::nullopt, [&](int code) { got.push_back(code); });
    ASSERT_TRUE(app.StepUntil([&] { return !got.empty(); }, 120));
    // Comparing the whole list also catches a callback that ran twice.
    EXPECT_EQ(got, (std::vector<int>{1}));
}

} // namespace

#include "engine/core/Screen.h"
#include "game/publishing/entry/QZR_Debug.h"
#include "game/publishing/entry/QuitGame.h"

namespace {

TEST(FrameworkUtilities, DebugLogWritesTheInfoLogWhateverItsSwitchAndQuitEndsTheRun)
{
    TestApp app;
    QZR::QZR_Debug::ShowQZR_Debug = false;
    QZR::QZR_Debug::Log("框架日志");
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Info, "框架日志"));
    QZR::QuitGame::Quit();
    EXPECT_TRUE(engine::Application::quitRequested);
    // The flag is static and would otherwise stay set for whatever test runs next in this process.
    engine::Application::quitRequested = false;
}

} // namespace
