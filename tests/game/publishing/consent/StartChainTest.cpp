// The first scene as it ships: the protocol page waits for the player's answer, nothing reaches
// the Android side before the agreement, and after it each channel's start chain runs to the menu,
// also when a step fails or gets no answer.
#include "tests/game/publishing/consent/Consent.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/OhayooSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"
#include "game/publishing/entry/PlatformMessage.h"
#include "game/publishing/entry/SceneComponent.h"

#include <gtest/gtest.h>

using namespace QZR;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

// Every channel answers its start messages with success.
std::vector<std::pair<int, int>> AllAnswer(int channel)
{
    // A message id is the channel times 100 plus the step: 1 for advertising, 2 for the game
    // centre, 7 for the HUAWEI login. Channel 3 gives 301, 302 and 307. Step 6 gets no reply here,
    // so the chain must not depend on one.
    int base = channel * 100;
    return {{base + 1, 1}, {base + 2, 1}, {base + 7, 1}};
}

// Reads the world's scaled clock, so the waits are measured in simulated time and don't depend on
// how fast the test machine runs.
double Now() { return engine::World::Get().ScaledClock(); }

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

TEST(StartChain, RefusingQuitsAndSendsNothing)
{
    for (int channel = 0; channel <= 6; ++channel) {
        SCOPED_TRACE(channel);
        TestApp app(FirstScene(PeerJson(channel, "public_server", AllAnswer(channel))));
        app.Step(5);
        Click(app, GameEntry::UI()->btn_no.Get());
        EXPECT_TRUE(engine::Application::quitRequested);
        // The flag is static, so it is cleared before the next channel is tried; otherwise an
        // earlier refusal could satisfy that check.
        engine::Application::quitRequested = false;
        // The refusal only sets a flag and the app goes on running here, so these two seconds show
        // that no chain starts behind it.
        app.StepSeconds(2);
        EXPECT_TRUE(Sent().empty());
        EXPECT_FALSE(PlayerPrefs::HasKey(UIComponent::IS_AGREE));
        EXPECT_FALSE(InMenu());
    }
}

// Back has a different meaning on each page: it refuses on an unanswered protocol page, closes one
// that was answered, does nothing while the chain runs, and quits on the HUAWEI login page.
TEST(StartChain, TheBackKeyTakesEachPagesWayOut)
{
    auto back = [](TestApp& app) {
        app.pointer().PressKey(engine::KeyCode::Escape);
        app.Step();
    };
    {
        SCOPED_TRACE("protocol page, before the agreement: refuses");
        TestApp app(FirstScene(PeerJson(1, "public_server", AllAnswer(1))));
        app.Step(5);
        back(app);
        EXPECT_TRUE(engine::Application::quitRequested);
        engine::Application::quitRequested = false;
        EXPECT_TRUE(Sent().empty());
        EXPECT_FALSE(PlayerPrefs::HasKey(UIComponent::IS_AGREE));
    }
    {
        SCOPED_TRACE("protocol page opened again after the agreement: closes");
        TestApp app(FirstScene(""));
        app.Step(5);
        auto ui = GameEntry::UI();
        Click(app, ui->btn_ok.Get());
        // The page is reopened by hand while the start is still on its way to the menu. With the
        // agreement recorded, back may only close it, and the start must carry on to the menu
        // afterwards.
        ui->pag_Protocol->SetActive(true);
        back(app);
        EXPECT_FALSE(Shown(ui->pag_Protocol));
        EXPECT_FALSE(engine::Application::quitRequested);
        ASSERT_TRUE(app.StepUntil(InMenu, 600));
        back(app); // the pages are gone: the key is the menu's again
        EXPECT_FALSE(engine::Application::quitRequested);
    }
    {
        SCOPED_TRACE("HUAWEI login page: quits as BtnExit does");
        TestApp app(FirstScene(PeerJson(3, "public_server", {{301, 1}, {302, 1}, {307, 0}})));
        app.Step(5);
        auto ui = GameEntry::UI();
        Click(app, ui->btn_ok.Get());
        back(app); // the chain is running: nothing to leave
        EXPECT_FALSE(engine::Application::quitRequested);
        // The login request 307 is answered with 0, which makes the chain stop at the login page.
        // Until that page is up, back has no effect, as the check before this shows.
        ASSERT_TRUE(app.StepUntil([&] { return Shown(ui->pag_hwlogin); }, 600));
        back(app);
        EXPECT_TRUE(engine::Application::quitRequested);
        engine::Application::quitRequested = false;
    }
}

// Loads the menu once by build index and once by name, since SceneComponent takes both and keeps
// in IsID which of them was used. The advisory page has to cover the load in either case.
TEST(StartChain, TheFrameworkRootHasItsEightChildrenAndTheAdvisoryPageCoversTheLoad)
{
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "by build index");
        TestApp app(FirstScene(""));
        app.Step();
        auto ui = GameEntry::UI();
        ASSERT_TRUE(ui && ui->mysdk);
        engine::GameObject* root = ui->mysdk.Get();
        EXPECT_EQ(root->name, "QZR");
        std::vector<std::string> children;
        for (engine::Transform* t : root->transform()->Children()) children.push_back(t->gameObject()->name);
        EXPECT_EQ(children, (std::vector<std::string>{"Canvas", "CommonSDK", "VIVOSDK", "OPPOSDK", "HUAWEISDK",
                                                      "OhayooSDK", "XiaoMiSDK", "SceneMgr"}));
        EXPECT_TRUE(GameEntry::CommonSDK() && GameEntry::VIVOSDK() && GameEntry::OPPOSDK() && GameEntry::HUAWEISDK() &&
                    GameEntry::OhayooSDK() && GameEntry::XiaoMiSDK());
        auto scene = GameEntry::Scene();
        ASSERT_TRUE(scene);

        // Hidden first, so that the page can only be visible again because LoadSceneAsync put it
        // there, and before any frame has run.
        ui->pag_Advise->SetActive(false);
        if (byName) scene->LoadSceneAsync(std::string("Menu"));
        else scene->LoadSceneAsync(1);
        EXPECT_EQ(scene->IsID, !byName);
        EXPECT_TRUE(Shown(ui->pag_Advise)) << "shown at once";
        // A plain loop takes the place of StepUntil so that the page can be checked before every
        // single frame. The limit of 600 frames ends the test if the menu never loads.
        for (int frame = 0; frame < 600 && !InMenu(); ++frame) {
            ASSERT_TRUE(Shown(ui->pag_Advise)) << "up while the menu loads";
            app.Step();
        }
        ASSERT_TRUE(InMenu());
        // The page may still be up in the frame in which the menu becomes active. One further
        // frame is allowed for hiding it, and no more.
        if (Shown(ui->pag_Advise)) app.Step();
        EXPECT_FALSE(Shown(ui->pag_Advise)) << "hidden in the first frame the menu is there";
        EXPECT_TRUE(GameEntry::UI() && GameEntry::Scene()) << "the framework root is carried over";
        // The search includes inactive objects. Exactly one UIComponent means that the carried
        // root was not joined by a second one in the menu.
        EXPECT_EQ(engine::World::Get().FindObjectsOfType<UIComponent>(true).size(), 1u);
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

// The peer refuses each login, so a retry leads back to the same page. That lets one run test both
// buttons: BtnEnter sends 307 a second time, and BtnExit asks to quit.
TEST(StartChain, AFailedHuaweiLoginShowsItsPageWhoseButtonsRetryOrQuit)
{
    TestApp app(FirstScene(PeerJson(3, "public_server", {{301, 1}, {302, 1}, {307, 0}})));
    app.Step(5);
    auto ui = GameEntry::UI();
    Click(app, ui->btn_ok.Get());
    ASSERT_TRUE(app.StepUntil([&] { return Shown(ui->pag_hwlogin); }, 600));
    EXPECT_EQ(Sent(), (std::vector<int>{301, 302, 307}));
    EXPECT_EQ(ui->step(), UIComponent::Step::LoginPage);

    Click(app, ButtonNamed("BtnEnter"));
    EXPECT_FALSE(Shown(ui->pag_hwlogin));
    EXPECT_EQ(Sent(), (std::vector<int>{301, 302, 307, 307}));
    ASSERT_TRUE(app.StepUntil([&] { return Shown(ui->pag_hwlogin); }, 600));
    // 11 s is longer than the 10 s a silent step is given, so the time limit evidently does not
    // apply while the login page waits.
    app.StepSeconds(11);
    EXPECT_FALSE(InMenu()) << "the login page waits for the player";

    Click(app, ButtonNamed("BtnExit"));
    EXPECT_TRUE(engine::Application::quitRequested);
    engine::Application::quitRequested = false;
}

TEST(StartChain, TheAgeRatingShowsItsImageAndTheAdvisoryLinesComeFromTheAsset)
{
    for (Age age : {Age::Age_8, Age::Age_12, Age::Age_16}) {
        SCOPED_TRACE(int(age));
        TestApp app(FirstScene(""));
        auto ui = GameEntry::UI();
        // Set before the first frame, because the page picks its image when it starts; a later
        // change would not be tested here.
        ui->ageIndex = age;
        app.Step();
        const auto& images = ui->age->transform()->Children();
        ASSERT_EQ(images.size(), 3u);
        // The enum value serves as the child index, so the order of the Age values and the order
        // of the images in the scene must agree. Exactly one image is active for each rating.
        for (size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i]->gameObject()->activeSelf(), int(i) == int(age)) << i;
        EXPECT_EQ(ui->adviseComp->GetComponent<engine::Text>()->text, ui->comp);
        ASSERT_TRUE(ui->adviseNUM);
        EXPECT_EQ(ui->adviseNUM->GetComponent<engine::Text>()->text, ui->versionNum);
        EXPECT_FALSE(ui->comp.empty());
    }
}

// A channel changes three things at once. Channel 2, for example, shows child 1 of the advisory
// page, its vivoImage, and the text vivopro in place of the general one. No replies are given
// because the page is never answered.
TEST(StartChain, TheChannelPagesAndPlaceholdersOfTheProtocol)
{
    struct Case {
        int channel;
        const char* image; // child of the advisory page shown, or null
        const char* page;  // child of the protocol content shown instead of the general text, or null
        int variant;       // child 0-2 of the advisory page shown
    };
    const Case cases[] = {{0, nullptr, nullptr, 0},         {1, "oppoImage", "oppopro", 0},
                          {2, "vivoImage", "vivopro", 1},   {3, "hwImage", "huaweipro", 2},
                          {4, "ohayooImage", "ohayoopro", 0}, {5, "xiaomiImage", "xiaomipro", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        TestApp app(FirstScene(PeerJson(c.channel, "public_server", {})));
        app.Step();
        auto ui = GameEntry::UI();
        engine::Transform* advise = ui->pag_Advise->transform();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(advise->GetChild(i)->gameObject()->activeSelf(), i == c.variant) << i;
        if (c.image) EXPECT_TRUE(advise->Find(c.image)->gameObject()->activeSelf());
        engine::Text* shown = ui->text_protocol.Get();
        if (c.page) {
            EXPECT_FALSE(shown->gameObject()->activeSelf());
            // From here the channel's own text is examined instead of the general one, so the
            // placeholder checks below always look at the text the player sees.
            shown = ui->rt_content->transform()->Find(c.page)->gameObject()->GetComponent<engine::Text>();
            EXPECT_TRUE(shown->gameObject()->activeSelf());
        }
        // Company and contact come from the peer's configuration. Finding both values and no
        // remaining @Pararm shows that the placeholders were filled in, whichever text is on
        // screen.
        EXPECT_NE(shown->text.find("测试发行有限公司"), std::string::npos);
        EXPECT_NE(shown->text.find("123456"), std::string::npos);
        EXPECT_EQ(shown->text.find("@Pararm"), std::string::npos);
    }
}

TEST(StartChain, TheProtocolTextScrollsToItsEndAndTheCloseButtonHidesThePage)
{
    TestApp app(FirstScene(""));
    app.Step(3);
    auto ui = GameEntry::UI();
    auto* scroll = ui->rt_mask->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->ScrollRange(), 100.f) << "the text is longer than the page";
    engine::Vector2 c = ui->rt_mask->GetScreenRect().center();
    app.pointer().Press(c);
    // Drags upwards in 20 steps of 60, 1200 in all, with a frame after each so that the scroll
    // view follows the movement. The position must finish at exactly 1, the end of the text, and
    // not beyond it.
    for (int i = 1; i <= 20; ++i) {
        app.pointer().MoveTo({c.x, c.y + 60.f * float(i)});
        app.Step();
    }
    app.pointer().Release();
    app.Step();
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 1.f) << "dragged up to the end";
    // The editor channel has no Android side: the company comes from the parameter asset.
    EXPECT_EQ(ui->text_protocol->text.find("@Pararm"), std::string::npos);
    Click(app, ui->btn_ok.Get());
    // Agreeing also returns the content to the top, so a page opened again later starts at its
    // first line and not where the player left it.
    EXPECT_FLOAT_EQ(ui->rt_content->anchoredPosition.y, 0.f);
    ui->pag_Protocol->SetActive(true);
    Click(app, ui->btn_close.Get());
    EXPECT_FALSE(Shown(ui->pag_Protocol));
}

// Turns the screen to landscape and back while the panels are open. A single frame is enough for
// the reference resolution to change, and turning back must restore the portrait value.
TEST(StartChain, TheStartPanelsFollowARotation)
{
    TestApp app(FirstScene(""));
    app.Step();
    auto* canvas = GameEntry::UI()->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->referenceResolution, (engine::Vector2{720, 1280}));
    engine::Screen::width = 960;
    engine::Screen::height = 540;
    app.Step();
    EXPECT_EQ(canvas->referenceResolution, (engine::Vector2{1280, 720}));
    auto* scroll = GameEntry::UI()->rt_mask->GetComponent<engine::ScrollRect>();
    // A further frame passes before the scroll range is read, which gives the text time to be laid
    // out for the new width.
    app.Step();
    EXPECT_GT(scroll->ScrollRange(), 100.f) << "still scrollable in landscape";
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    app.Step();
    EXPECT_EQ(canvas->referenceResolution, (engine::Vector2{720, 1280}));
}

} // namespace
