// The channel start chain: on its own over the bridge, each channel row's steps, failures,
// silences, late answers and the login's retry; and in the first scene as it ships, where nothing
// reaches the Android side before the agreement and the chain then runs to the menu, also when a
// step fails or gets no answer.
#include "tests/game/publishing/consent/Consent.h"
#include "tests/support/AdChain.h"

#include "engine/core/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/publishing/consent/StartChain.h"
#include "game/publishing/entry/PlatformMessage.h"

#include <gtest/gtest.h>

using namespace QZR;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

// Reads the world's scaled clock, so the waits are measured in simulated time and don't depend on
// how fast the test machine runs.
double Now() { return engine::World::Get().ScaledClock(); }

// The chain without the consent panel: a StartChain on a bare object over the channel components
// and a simulated Android side. What it sends follows the channel's row; the menu hook runs once,
// `delay` after the end; the login page hook runs where a login failed or went unanswered.
TEST(StartChainAlone, EachChannelRunsTheStepsOfItsRowThenAsksForTheMenuOnce)
{
    struct Case {
        const char* what;
        int channel;
        std::vector<std::pair<int, int>> replies;
        std::vector<int> sent;
        bool menu;      // the menu was asked for
        bool loginPage; // the login page was asked for
        double seconds; // from Begin to the menu's request, at least
    };
    const Case cases[] = {
        {"editor channel", 0, {}, {}, true, false, 3},
        {"OPPO", 1, AllAnswer(1), {101, 106, 102}, true, false, 3},
        {"VIVO", 2, AllAnswer(2), {201, 206, 202}, true, false, 3},
        {"HUAWEI", 3, AllAnswer(3), {301, 302, 307, 306}, true, false, 3},
        {"Ohayoo", 4, AllAnswer(4), {401, 402}, true, false, 3},
        {"XiaoMi", 5, AllAnswer(5), {501, 502}, true, false, 3},
        {"HONOR", 6, AllAnswer(6), {}, true, false, 3},
        {"advertising fails", 1, {{101, 0}}, {101}, true, false, 3},
        {"game centre fails", 2, {{201, 1}, {202, 0}}, {201, 206, 202}, true, false, 3},
        {"advertising silent", 5, {}, {501}, true, false, 13},
        {"HUAWEI login fails", 3, {{301, 1}, {302, 1}, {307, 0}}, {301, 302, 307}, false, true, 0},
        {"HUAWEI login silent", 3, {{301, 1}, {302, 1}}, {301, 302, 307}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp app;
        ads::StartFramework(PeerJson(c.channel, "public_server", c.replies));
        engine::GameObject* host = engine::GameObject::Create("Chain");
        auto* chain = host->AddComponent<StartChain>();
        int menus = 0, loginPages = 0;
        double asked = -1;
        chain->loadMenu = [&] {
            ++menus;
            asked = Now();
        };
        chain->showLoginPage = [&] { ++loginPages; };
        EXPECT_EQ(chain->step(), StartChain::Step::Waiting);
        double begun = Now();
        chain->Begin();
        chain->Begin(); // once only
        app.StepSeconds(16);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(menus, c.menu ? 1 : 0);
        EXPECT_EQ(loginPages, c.loginPage ? 1 : 0);
        if (c.menu) EXPECT_GE(asked - begun, c.seconds);
        EXPECT_EQ(chain->step(), c.loginPage ? StartChain::Step::LoginPage : StartChain::Step::Menu);
        if (!c.loginPage) EXPECT_FALSE(chain->RetryLogin()) << "a retry only from the login page";
    }
}

TEST(StartChainAlone, TheLoginPageRetriesAndAStrayAnswerChangesNothing)
{
    TestApp app;
    auto& peer = ads::StartFramework(PeerJson(3, "public_server", {{301, 1}, {302, 1}, {307, 0}}));
    auto* chain = engine::GameObject::Create("Chain")->AddComponent<StartChain>();
    int menus = 0, loginPages = 0;
    chain->loadMenu = [&] { ++menus; };
    chain->showLoginPage = [&] { ++loginPages; };
    chain->PlatformHWloginCallBack(1); // before the login: ignored
    chain->PlatformADinitCallBack(1);  // before the chain began: ignored
    EXPECT_EQ(chain->step(), StartChain::Step::Waiting);
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "after the chain went on, ignored"));
    chain->Begin();
    ASSERT_TRUE(app.StepUntil([&] { return loginPages == 1; }, 600));
    EXPECT_TRUE(chain->RetryLogin());
    EXPECT_FALSE(chain->RetryLogin()) << "the login is on its way again";
    ASSERT_TRUE(app.StepUntil([&] { return loginPages == 2; }, 600));
    EXPECT_EQ(Sent(), (std::vector<int>{301, 302, 307, 307}));
    // The login succeeds on the third try: HUAWEI's splash, then the menu.
    peer.replies[307].code = 1;
    EXPECT_TRUE(chain->RetryLogin());
    app.StepSeconds(4);
    EXPECT_EQ(Sent(), (std::vector<int>{301, 302, 307, 307, 307, 306}));
    EXPECT_EQ(menus, 1);
    chain->GoOnToMenu(); // asked again: still once
    app.StepSeconds(4);
    EXPECT_EQ(menus, 1);
}

// Each channel runs in a fresh app. Channels 0 and 6 have no chain and still reach the menu. For
// the others the order of the ids counts too: channel 1 sends 101, then 106, then 102, while
// HUAWEI puts its login 307 ahead of 306.
TEST(StartChain, NothingIsSentBeforeTheAgreementThenEachChannelRunsItsChainToTheMenu)
{
    struct Case {
        int channel;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {0, {}},
        {1, {101, 106, 102}},
        {2, {201, 206, 202}},
        {3, {301, 302, 307, 306}},
        {4, {401, 402}}, // Ohayoo reaches the menu like the others
        {5, {501, 502}},
        {6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        TestApp app(FirstScene(PeerJson(c.channel, "public_server", AllAnswer(c.channel))));
        PlayerPrefs::SetInt("Coin", 1234);
        // The page is left alone for two seconds, so a request sent by a timer and not by the
        // player's answer would show up in the checks below.
        app.StepSeconds(2);
        auto ui = GameEntry::UI();
        ASSERT_TRUE(ui);
        EXPECT_TRUE(Shown(ui->pag_Protocol));
        EXPECT_TRUE(Shown(ui->btn_ok) && Shown(ui->btn_no));
        EXPECT_FALSE(Shown(ui->btn_close));
        EXPECT_TRUE(Sent().empty()) << "before the agreement";
        // 295 is the ad payload, event 95 of channel 2. Its id is the same in every case because
        // it follows the built-in record and not the channel under test. Sent filters it out, so
        // it is counted separately.
        EXPECT_EQ(AdSent(295), 0) << "no ads before the agreement";
        EXPECT_FALSE(PlayerPrefs::HasKey(UIComponent::IS_AGREE));
        EXPECT_FALSE(InMenu());

        Click(app, ui->btn_ok.Get());
        // Taken straight after the click, which has already run two frames, so the measured time
        // is slightly shorter than the real wait and the lower bound stays strict.
        double agreed = Now();
        EXPECT_EQ(PlayerPrefs::GetInt(UIComponent::IS_AGREE), 1);
        EXPECT_EQ(AdSent(295), 1) << "the ads start with the agreement (the built-in record: VivoApk)";
        EXPECT_FALSE(Shown(ui->pag_Protocol));
        ASSERT_TRUE(app.StepUntil(InMenu, 1200));
        EXPECT_GE(Now() - agreed, 3.0) << "the menu follows the chain after the delay";
        EXPECT_EQ(Sent(), c.sent);
        if (!c.sent.empty()) {
            EXPECT_TRUE(app.log().Contains(LogLevel::Info, "安卓传来信息 广告 : 1"));
            EXPECT_TRUE(app.log().Contains(LogLevel::Info, "安卓传来信息 游戏中心 : 1"));
        }
        app.Step(2);
        ASSERT_TRUE(GameEntry::UI()) << "the framework root is carried into the menu";
        EXPECT_FALSE(Shown(ui->pag_Advise)) << "the advisory page was the loading screen";
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 1234) << "the saved game is kept";
        // Three more seconds in the menu would reveal a step that was still pending when the scene
        // changed.
        app.StepSeconds(3);
        EXPECT_EQ(Sent(), c.sent) << "nothing more";
    }
}

// The peer would answer every request with success, exactly as in the test above. Only the server
// type differs, so the silence is due to dev_server. The advisory page stays for its three seconds
// and the menu follows without any question.
TEST(StartChain, ADevelopmentInstallationGoesStraightToTheMenuWithoutChannelServices)
{
    for (int channel = 0; channel <= 6; ++channel) {
        SCOPED_TRACE(channel);
        TestApp app(FirstScene(PeerJson(channel, "dev_server", AllAnswer(channel))));
        app.Step();
        auto ui = GameEntry::UI();
        ASSERT_TRUE(ui);
        EXPECT_FALSE(Shown(ui->pag_Protocol));
        EXPECT_TRUE(Shown(ui->pag_Advise));
        app.StepSeconds(2.9);
        EXPECT_FALSE(InMenu());
        ASSERT_TRUE(app.StepUntil(InMenu, 60));
        EXPECT_TRUE(Sent().empty());
        // No channel page on the advisory page of a development installation.
        for (const char* image : {"oppoImage", "vivoImage", "hwImage", "ohayooImage", "xiaomiImage"})
            EXPECT_FALSE(ui->pag_Advise->transform()->Find(image)->gameObject()->activeSelf()) << image;
    }
}

// The first app only stores the agreement. Save comes before Restart so that the value is written
// when the second start reads it.
TEST(StartChain, ARecordedAgreementStartsTheChainAtOnceWithoutThePage)
{
    TestApp app;
    PlayerPrefs::SetInt(UIComponent::IS_AGREE, 1);
    PlayerPrefs::Save();
    app.Restart(FirstScene(PeerJson(1, "public_server", AllAnswer(1))));
    app.Step();
    auto ui = GameEntry::UI();
    EXPECT_FALSE(Shown(ui->pag_Protocol));
    // One frame after the start only 101 is out, because its answer takes 0.2 s and the next steps
    // wait for it.
    EXPECT_EQ(Sent(), (std::vector<int>{101}));
    EXPECT_EQ(ui->rt_mask->offsetMin(), (engine::Vector2{20, 10}));
    ASSERT_TRUE(app.StepUntil(InMenu, 600));
}

// Any code other than 1 counts as a failure, here 0 and 3. When advertising fails or stays silent,
// the game centre is not asked at all, so only the first id is sent. The menu follows in every
// case.
TEST(StartChain, AFailedOrSilentStepIsLoggedAndTheMenuStillFollows)
{
    struct Case {
        const char* what;
        int channel;
        std::vector<std::pair<int, int>> replies;
        std::vector<int> sent;
        const char* logged;
        // An answered failure leaves just the 3 s delay before the menu. A step with no answer
        // first uses up its 10 s wait, which makes 10 + 3 = 13 s.
        double atLeast; // seconds from the agreement to the menu
    };
    const Case cases[] = {
        {"advertising fails", 1, {{101, 0}}, {101}, "the advertising initialisation answered 0", 3},
        {"game centre fails", 5, {{501, 1}, {502, 3}}, {501, 502}, "the game-centre initialisation answered 3", 3},
        {"no advertising answer", 2, {}, {201}, "no answer to the advertising initialisation within 10 s", 13},
        {"no game-centre answer", 4, {{401, 1}}, {401, 402}, "no answer to the game-centre initialisation within 10 s", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp app(FirstScene(PeerJson(c.channel, "public_server", c.replies)));
        app.Step(5);
        Click(app, GameEntry::UI()->btn_ok.Get());
        double agreed = Now();
        ASSERT_TRUE(app.StepUntil(InMenu, 1200));
        EXPECT_GE(Now() - agreed, c.atLeast);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_TRUE(app.log().Contains(LogLevel::Warning, c.logged));
    }
}

TEST(StartChain, AnAnswerAfterTheChainWentOnIsIgnored)
{
    // The advertising answer comes after the 10 s wait: the menu has been scheduled already.
    TestApp app(FirstScene(PeerJson(1, "public_server", {{101, 1}, {102, 1}}, 11.5)));
    // With a delay of 11.5 s the answer falls between the end of the wait at about 10 s and the
    // menu at about 13 s, the one stretch in which a late success could still restart the chain.
    app.Step(5);
    Click(app, GameEntry::UI()->btn_ok.Get());
    ASSERT_TRUE(app.StepUntil([&] { return app.log().Contains("安卓传来信息 广告 : 1"); }, 1200));
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "after the chain went on, ignored"));
    ASSERT_TRUE(app.StepUntil(InMenu, 600));
    // The peer is set up to answer 102 as well, so its absence from the list means that it was not
    // requested, even after more time in the menu.
    app.StepSeconds(5);
    EXPECT_EQ(Sent(), (std::vector<int>{101})) << "no game-centre request after the late answer";
    EXPECT_TRUE(InMenu());
}

TEST(StartChain, AFailedHuaweiLoginShowsItsPageWhoseButtonsRetryOrQuit)
{
    TestApp app(FirstScene(PeerJson(3, "public_server", {{301, 1}, {302, 1}, {307, 0}})));
    app.ExpectQuit(); // the way out it tests quits the game
    app.Step(5);
    auto ui = GameEntry::UI();
    Click(app, ui->btn_ok.Get());
    ASSERT_TRUE(app.StepUntil([&] { return Shown(ui->pag_hwlogin); }, 600));
    EXPECT_EQ(Sent(), (std::vector<int>{301, 302, 307}));
    EXPECT_EQ(ui->Chain().step(), StartChain::Step::LoginPage);

    Click(app, ButtonNamed("BtnEnter"));
    EXPECT_FALSE(Shown(ui->pag_hwlogin));
    EXPECT_EQ(Sent(), (std::vector<int>{301, 302, 307, 307}));
    ASSERT_TRUE(app.StepUntil([&] { return Shown(ui->pag_hwlogin); }, 600));
    app.StepSeconds(11);
    EXPECT_FALSE(InMenu()) << "the login page waits for the player";

    Click(app, ButtonNamed("BtnExit"));
    EXPECT_TRUE(engine::Application::quitRequested);
    engine::Application::quitRequested = false;
}

} // namespace
