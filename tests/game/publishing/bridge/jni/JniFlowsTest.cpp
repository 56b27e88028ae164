// The game's flows from the first scene as a player meets them, with the simulated peer and through
// the JNI side with the Java desktop peer driven by the same peer file, expecting the same: the
// agreement and each channel's start chain to the menu, a rewarded video on the stand-in video
// screen that pays once (however often the report comes) and nothing when closed early, and the
// behaviour reports that follow. The Java VM is the one JniBridgeTest.cpp registers for this program.
#include "tests/game/publishing/consent/Consent.h"
#include "tests/game/menus/MenuScene.h"

#include "engine/android/backend/DesktopJavaPeer.h"
#include "engine/android/backend/StandInVideoScreen.h"
#include "engine/net/Services.h"
#include "game/prompts/Toast.h"
#include "game/shell/ClipChannelShare.h"
#include "game/shell/ClipShareReceiver.h"
#include "tests/support/JvmEnvironment.h"
#include "tests/support/LoopbackServer.h"

#include "StandInServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace QZR;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

struct Backend {
    const char* name;
    const char* prefix; // of the --android file
};
const Backend BACKENDS[] = {{"simulated peer", ""}, {"Java peer through JNI", "jvm:"}};

Options Through(const Backend& b, Options o)
{
    o.androidFile = b.prefix + o.androidFile;
    return o;
}

// The ids the Android side got so far, from whichever side it is.
std::vector<int> SentIds()
{
    std::vector<int> ids;
    if (auto* peer = dynamic_cast<engine::SimulatedAndroidSide*>(&engine::AndroidBridge::Get().Side())) {
        for (const auto& m : peer->SentMessages()) ids.push_back(m.id);
    } else {
        for (const auto& m : engine::DesktopJavaPeer::Received(JvmEnvironment::Vm())) ids.push_back(m.id);
    }
    return ids;
}

// The start chain's ids among them (ad messages aside).
std::vector<int> ChainIds()
{
    std::vector<int> ids;
    for (int id : SentIds())
        if (!IsAdMessage(id)) ids.push_back(id);
    return ids;
}

int Count(const std::vector<int>& ids, int id) { return int(std::count(ids.begin(), ids.end(), id)); }

engine::StandInVideoScreen* VideoScreen()
{
    auto screens = engine::World::Get().FindObjectsOfType<engine::StandInVideoScreen>();
    return screens.empty() ? nullptr : screens.front();
}

// Lets the frames run until the protocol page is up, agrees, and waits for the menu.
void AgreeAndReachTheMenu(TestApp& app)
{
    app.StepSeconds(2);
    auto ui = GameEntry::UI();
    ASSERT_TRUE(ui);
    ASSERT_TRUE(Shown(ui->btn_ok));
    Click(app, ui->btn_ok.Get());
    ASSERT_TRUE(app.StepUntil(InMenu, 1200));
    app.Step(2);
}

class JniFlows : public JniTest {};

TEST_F(JniFlows, TheAgreementRunsEachChannelsStartChainToTheMenuThroughJava)
{
    struct Case {
        int channel;
        std::vector<int> sent;
    };
    // The Java side is the same for every channel: a three-step chain and the four-step one.
    const Case cases[] = {{1, {101, 106, 102}}, {3, {301, 302, 307, 306}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        int base = c.channel * 100;
        TestApp app(Through(BACKENDS[1], FirstScene(PeerJson(c.channel, "public_server", {{base + 1, 1}, {base + 2, 1}, {base + 7, 1}}))));
        app.StepSeconds(2);
        EXPECT_TRUE(SentIds().empty()) << "before the agreement";
        AgreeAndReachTheMenu(app);
        EXPECT_EQ(PlayerPrefs::GetInt(UIComponent::IS_AGREE), 1);
        EXPECT_EQ(ChainIds(), c.sent);
        EXPECT_EQ(Count(SentIds(), 295), 1) << "the ads started with the agreement (the built-in record: VivoApk)";
        EXPECT_TRUE(app.log().Contains(LogLevel::Info, "安卓传来信息 广告 : 1"));
        EXPECT_TRUE(app.log().Contains(LogLevel::Info, "安卓传来信息 游戏中心 : 1"));
        app.StepSeconds(3);
        EXPECT_EQ(ChainIds(), c.sent) << "nothing more";
    }
}

// A public-server VIVO peer whose video report comes from the stand-in screen, twice.
const char* VIVO = R"({"channel": 2, "serverType": "public_server", "company": "测试发行有限公司", "contact": "123456",
  "replies": {"201": {"code": 1, "delay": 0.2}, "202": {"code": 1, "delay": 0.2},
              "205": {"screen": true, "seconds": 1, "delay": 0.1, "repeat": 2, "interval": 0.3}}})";

TEST_F(JniFlows, AVideoOnTheStandInScreenPaysOnceIsReportedAndClosedEarlyPaysNothing)
{
    for (const Backend& b : BACKENDS) {
        SCOPED_TRACE(b.name);
        StandInReplies replies;
        StandInServices services(replies);
        LoopbackServer server([&](httplib::Server& s) { services.Install(s); });
        std::string dir = TestApp::MakeTempDir();
        std::ofstream(dir + "/services.json") << R"({"services": {"remoteConfig": ")" << server.Url()
                                               << R"(/config/remote.json", "ipLocation": ")" << server.Url()
                                               << R"(", "adSwitch": ")" << server.Url() << R"(", "dataCentre": ")"
                                               << server.Url() << R"(", "reporting": ")" << server.Url() << "\"}}";
        Options o = Through(b, FirstScene(VIVO));
        o.servicesFile = dir + "/services.json";
        TestApp app(o);
        AgreeAndReachTheMenu(app);
        ASSERT_TRUE(StepUntilNetwork(app, [&] { return services.Reports().size() == 1; }, 10));
        EXPECT_EQ(services.Reports(), std::vector<std::string>{"active"});

        int energy = PlayerPrefs::GetInt("power");
        menus::Press("EnergyPanel/PowerTag/add");
        menus::Press("EnergyPanel/PowerAdd/BtnYes");
        ASSERT_TRUE(StepUntilNetwork(app, [] { return VideoScreen() != nullptr; }, 10));
        EXPECT_EQ(PlayerPrefs::GetInt("power"), energy) << "nothing before the video ends";
        // Watched to the end (a second of real time); the peer reports twice, 0.3 s apart.
        ASSERT_TRUE(StepUntilNetwork(app, [&] { return PlayerPrefs::GetInt("power") != energy; }, 10));
        EXPECT_EQ(VideoScreen(), nullptr);
        EXPECT_EQ(PlayerPrefs::GetInt("power"), energy + 10);
        ASSERT_TRUE(StepUntilNetwork(
            app, [&] { return app.log().Contains(LogLevel::Warning, "matches no open request, dropped"); }, 10));
        EXPECT_EQ(PlayerPrefs::GetInt("power"), energy + 10) << "the repeated report pays nothing";
        ASSERT_TRUE(StepUntilNetwork(app, [&] { return services.Reports().size() == 2; }, 10));
        EXPECT_EQ(services.Reports(), (std::vector<std::string>{"active", "show1"}));

        menus::Press("EnergyPanel/PowerAdd/BtnYes");
        ASSERT_TRUE(StepUntilNetwork(app, [] { return VideoScreen() != nullptr; }, 10));
        VideoScreen()->Close();
        app.StepSeconds(2);
        EXPECT_EQ(PlayerPrefs::GetInt("power"), energy + 10) << "closed early";
        EXPECT_EQ(services.Reports().size(), 2u);
        EXPECT_EQ(Count(SentIds(), 205), 2);
        std::filesystem::remove_all(dir);
    }
}

std::vector<std::string> Toasts()
{
    std::vector<std::string> out;
    for (Toast* t : engine::World::Get().FindObjectsOfType<Toast>())
        if (t->toastText) out.push_back(t->toastText->text);
    return out;
}

bool Shows(const std::string& text)
{
    auto toasts = Toasts();
    return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
}

// The texts the Android side got for message `id`, from whichever side it is.
std::vector<std::string> SentTexts(int id)
{
    std::vector<std::string> texts;
    if (auto* peer = dynamic_cast<engine::SimulatedAndroidSide*>(&engine::AndroidBridge::Get().Side())) {
        for (const auto& m : peer->SentMessages())
            if (m.id == id) texts.push_back(m.text.value_or("(null)"));
    } else {
        for (const auto& m : engine::DesktopJavaPeer::Received(JvmEnvironment::Vm()))
            if (m.id == id) texts.push_back(m.text.value_or("(null)"));
    }
    return texts;
}

TEST_F(JniFlows, AClipGoesToTheChannelsShareCallOnAPhoneAndTheToastTellsTheOutcome)
{
    struct Case {
        const char* what;
        int code;                // the share sheet's answer
        std::string clip;        // as the clip maker names it
        bool sent;               // whether the channel's share call gets it
        std::string toast;       // "%s": the clip's path in the data folder
    };
    const Case cases[] = {
        {"shared", 1, "clips/level-2-1.webp", true, "视频已分享"},
        {"cancelled", 0, "clips/level-2-2.webp", true, "已取消分享, 视频已保存: %s"},
        {"failed", 3, "clips/level-2-3.webp", true, "分享失败, 视频已保存: %s"},
        {"a path out of the clips folder", 1, "clips/../prefs.db", false, "视频生成失败"},
        {"an absolute path", 1, "/etc/hostname", false, "视频生成失败"},
        {"a folder below clips", 1, "clips/a/b.webp", false, "视频生成失败"},
    };
    for (const Backend& b : BACKENDS)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(b.name) + ": " + c.what);
            TestApp app(Through(b, FirstScene(PeerJson(1, "public_server", {{101, 1}, {102, 1}, {120, c.code}}))));
            AgreeAndReachTheMenu(app);
            std::string folder = app.dataDir();
            ClipChannelShare::SetDataFolder(folder);
            ClipShareReceiver::Ensure();
            engine::AndroidBridge::Get().PostMessage(ClipShareReceiver::OBJECT_NAME, "OnClipMade", c.clip);
            std::string file = folder + "/" + c.clip;
            std::string toast = c.toast;
            if (auto at = toast.find("%s"); at != std::string::npos) toast.replace(at, 2, file);
            ASSERT_TRUE(StepUntilNetwork(app, [&] { return Shows(toast); }, 10)) << testing::PrintToString(Toasts());
            std::vector<std::string> texts = SentTexts(120);
            if (c.sent) {
                ASSERT_EQ(texts.size(), 1u);
                EXPECT_EQ(texts[0], "{\"file\":\"" + file + "\",\"type\":\"image/webp\",\"title\":\"飞镖切切乐\"}");
                EXPECT_TRUE(app.log().Contains(LogLevel::Info, "Clip: offered to the channel's share call"));
                EXPECT_FALSE(Shows("视频已保存: " + file)) << "the share sheet's outcome is the toast";
            } else {
                EXPECT_TRUE(texts.empty());
                EXPECT_TRUE(app.log().Contains(LogLevel::Error, "is not a clip in the clips folder"));
            }
            ClipChannelShare::SetDataFolder("");
        }
}

TEST_F(JniFlows, WithoutAPhoneTheToastSaysWhereTheClipIs)
{
    TestApp app(FirstScene(""));
    app.StepSeconds(1);
    ClipChannelShare::SetDataFolder(app.dataDir());
    ClipShareReceiver::Ensure();
    engine::AndroidBridge::Get().PostMessage(ClipShareReceiver::OBJECT_NAME, "OnClipMade", "clips/level-1-9.webp");
    std::string toast = "视频已保存: " + app.dataDir() + "/clips/level-1-9.webp";
    EXPECT_TRUE(app.StepUntil([&] { return Shows(toast); }, 120)) << testing::PrintToString(Toasts());
    EXPECT_FALSE(app.log().Contains(LogLevel::Info, "Clip: offered to the channel's share call"));
    ClipChannelShare::SetDataFolder("");
}

} // namespace
