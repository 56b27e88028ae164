// The other start panels (StartAll, Advise with the privacy window), the layout and lifecycle
// helpers, and the framework's calls with no framework root (a scene started directly).
#include "tests/game/publishing/consent/Consent.h"
#include "tests/game/publishing/bridge/Framework.h"

#include "engine/content/Resources.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/ActionRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ActionMonoLife.h"
#include "game/menus/PlatformMono.h"
#include "game/publishing/consent/Advise.h"
#include "game/publishing/consent/PrivacyWnd.h"
#include "game/publishing/consent/SecondRefusal.h"
#include "game/publishing/consent/StartAll.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/entry/PlatformMessage.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QZR;
using engine::GameObject;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

// Each object gets a RectTransform, which Btn and BuildStartAll rely on when they set a size or
// position without a null check. With no parent the object becomes a root.
GameObject* Make(const char* name, GameObject* parent = nullptr)
{
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->AddComponent<engine::RectTransform>();
    return go;
}
engine::Text* Label(const char* name, GameObject* parent, std::string text = "")
{
    auto* t = Make(name, parent)->AddComponent<engine::Text>();
    t->text = std::move(text);
    return t;
}
// Buttons are 200 x 80. BuildStartAll puts ysno 200 units below ysok and ysknow 200 above it, so
// the three rectangles do not overlap and a click on one cannot land on another.
engine::Button* Btn(const char* name, GameObject* parent)
{
    GameObject* go = Make(name, parent);
    go->AddComponent<engine::Image>();
    go->GetComponent<engine::RectTransform>()->sizeDelta = {200, 80};
    return go->AddComponent<engine::Button>();
}

// A StartAll panel as a scene would author it, on a canvas.
StartAll* BuildStartAll(bool inAdvise)
{
    GameObject* canvas = Make("StartCanvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* panel = Make("Panel", canvas);
    GameObject* advise = Make("advise", panel);
    GameObject* age = Make("age", advise);
    for (const char* n : {"8", "12", "16"}) Make(n, age);
    Label("accession", advise);
    Label("company", advise);
    GameObject* ys = Make("YS", panel);
    GameObject* scroll = Make("Scroll View", ys);
    // The nested calls build Viewport, then Content, then Text, giving the path "Scroll
    // View/Viewport/Content/Text" under YS that the first test looks up. COMPANY is a placeholder:
    // the test expects YSCompany in its place and the rest of the sentence unchanged.
    Label("Text", Make("Content", Make("Viewport", scroll)), "COMPANY的隐私政策");
    Btn("ysok", ys);
    Btn("ysno", ys)->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -200};
    Btn("ysknow", ys)->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 200};
    // The tip starts hidden, so finding it shown later proves that a first refusal was counted.
    Label("ysnotip", ys)->gameObject()->SetActive(false);
    // The component sits on its own root object, not on the panel, so hiding StartAllPanel does
    // not deactivate the component that has to show it again. Its fields are set after
    // AddComponent, so tests step the app once before they look at the pages.
    auto* s = Make("StartAllHost")->AddComponent<StartAll>();
    s->InAdvise = inAdvise;
    s->StartAllPanel = panel;
    return s;
}

TEST(StartAll, AsksAfterTheAdvisoryPageAndRecordsOnlyTheAgreement)
{
    TestApp app;
    // An unrelated saved value, read back at the end to show that neither the agreement nor the
    // change to the menu wipes the player's save.
    PlayerPrefs::SetInt("Coin", 77);
    StartAll* s = BuildStartAll(true);
    app.Step();
    EXPECT_TRUE(Shown(s->advise));
    EXPECT_FALSE(Shown(s->YS));
    EXPECT_TRUE(s->ageP->transform()->Find("12")->gameObject()->activeSelf());
    EXPECT_FALSE(s->ageP->transform()->Find("8")->gameObject()->activeSelf());
    EXPECT_EQ(s->advise->transform()->Find("company")->gameObject()->GetComponent<engine::Text>()->text, s->company);
    EXPECT_EQ(s->YS->transform()->Find("Scroll View/Viewport/Content/Text")->gameObject()->GetComponent<engine::Text>()->text,
              s->YSCompany + "的隐私政策");
    // The advisory page stays up for about 3 s. Tests step 3.1 s to be just past it and 2.9 s to
    // be just short of it, so a change to that delay breaks both kinds of check.
    app.StepSeconds(3.1);
    ASSERT_TRUE(Shown(s->YS)) << "the privacy page follows the advisory page";
    EXPECT_TRUE(Shown(s->ysok) && Shown(s->ysno));

    s->ysknow->gameObject()->SetActive(true); // as a page authored with its close button shows it
    Click(app, s->ysknow.Get());                // closing records nothing
    EXPECT_FALSE(Shown(s->StartAllPanel));
    EXPECT_FALSE(PlayerPrefs::HasKey("veska"));
    // The click before this hid the whole StartAllPanel, so YSAgain has to bring back the panel as
    // well as the page inside it. The stored veska value decides what it does: absent here, so the
    // page opens.
    s->YSAgain(); // before the agreement: the page again, nothing to the Android side
    EXPECT_TRUE(Shown(s->YS));
    Click(app, s->ysok.Get());
    EXPECT_EQ(PlayerPrefs::GetInt("veska"), 1);
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "页面跳转"));
    ASSERT_TRUE(app.StepUntil(InMenu, 120));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 77);
}

TEST(StartAll, ARecordedAgreementGoesOnAndRefusingTwiceQuits)
{
    TestApp app;
    app.ExpectQuit(); // the way out it tests quits the game
    PlayerPrefs::SetInt("veska", 1);
    StartAll* s = BuildStartAll(true);
    app.StepSeconds(2.9);
    EXPECT_FALSE(Shown(s->YS));
    ASSERT_TRUE(app.StepUntil(InMenu, 120));

    // The second app must start without the veska value stored through the first one; otherwise it
    // would go on to the menu and there would be no page to refuse.
    TestApp again;
    again.ExpectQuit(); // the way out it tests quits the game
    StartAll* t = BuildStartAll(true);
    again.StepSeconds(3.1);
    Click(again, t->ysno.Get());
    EXPECT_FALSE(engine::Application::quitRequested) << "asked once more";
    EXPECT_TRUE(Shown(t->YS->transform()->Find("ysnotip")->gameObject()));
    Click(again, t->ysno.Get());
    EXPECT_TRUE(engine::Application::quitRequested);
    // quitRequested is static and outlives this test's objects, so it is put back by hand once the
    // second refusal has set it.
    engine::Application::quitRequested = false;
    EXPECT_FALSE(PlayerPrefs::HasKey("veska"));
}

TEST(StartAll, AfterTheAgreementYSAgainAsksTheAndroidSideToShowTheTextAgain)
{
    TestApp app;
    engine::SimulatedAndroidSide& peer =
        UsePeer(R"({"channel": 1, "serverType": "public_server", "company": "c", "contact": "1"})");
    BuildFramework();
    StartAll* s = BuildStartAll(false);
    app.Step();
    s->YSAgain();
    EXPECT_TRUE(peer.SentMessages().empty()) << "not agreed yet: the page, not the Android side";
    // Writing the value directly takes the place of a click on ysok. The two YSAgain calls then
    // differ only in this value: the first sends nothing, the second sends exactly one message,
    // with id -2.
    PlayerPrefs::SetInt("veska", 1);
    s->YSAgain();
    ASSERT_EQ(peer.SentMessages().size(), 1u);
    EXPECT_EQ(peer.SentMessages()[0].id, -2);
}

TEST(StartAll, TheBackKeyOnThePrivacyPageRefusesOrCloses)
{
    TestApp app;
    app.ExpectQuit(); // the way out it tests quits the game
    StartAll* s = BuildStartAll(true);
    app.StepSeconds(3.1);
    ASSERT_TRUE(Shown(s->YS));
    // The key press takes effect in the following step, so each press needs its own app.Step()
    // before the result is read. Two presses in one step would not test two refusals.
    app.pointer().PressKey(engine::KeyCode::Escape);
    app.Step();
    EXPECT_FALSE(engine::Application::quitRequested) << "asked once more";
    EXPECT_TRUE(Shown(s->YS->transform()->Find("ysnotip")->gameObject()));
    app.pointer().PressKey(engine::KeyCode::Escape);
    app.Step();
    EXPECT_TRUE(engine::Application::quitRequested);
    // The expectation after the third press needs a cleared flag, or the quit from the second
    // refusal would still be seen there.
    engine::Application::quitRequested = false;

    // With only the close button up, back closes the page and records nothing.
    s->ysok->gameObject()->SetActive(false);
    s->ysno->gameObject()->SetActive(false);
    // What the back key does depends on the buttons that are up: with ysok and ysno it counts as a
    // refusal, with ysknow alone it closes the panel.
    s->ysknow->gameObject()->SetActive(true);
    app.pointer().PressKey(engine::KeyCode::Escape);
    app.Step();
    EXPECT_FALSE(Shown(s->StartAllPanel));
    EXPECT_FALSE(engine::Application::quitRequested);
    EXPECT_FALSE(PlayerPrefs::HasKey("veska"));
}

TEST(StartAll, WithoutInAdviseThePanelStartsHidden)
{
    TestApp app;
    StartAll* s = BuildStartAll(false);
    app.Step();
    EXPECT_FALSE(Shown(s->StartAllPanel));
    // 4 s is well past the 3 s after which the InAdvise variant moves on, so this also shows that
    // no countdown to the menu runs behind the hidden panel.
    app.StepSeconds(4);
    EXPECT_FALSE(InMenu());
}

// An advisory page with its three age images and its two lines.
Advise* BuildAdvise()
{
    GameObject* page = Make("AdvisePage");
    page->AddComponent<engine::Canvas>();
    Label("accession", page);
    Label("company", page);
    // All three images start active, so it is Advise that has to switch off 8 and 16 and leave 12.
    GameObject* images[3] = {Make("age8", page), Make("age12", page), Make("age16", page)};
    auto* a = page->AddComponent<Advise>();
    a->age8 = images[0];
    a->age12 = images[1];
    a->age16 = images[2];
    return a;
}

TEST(PrivacyWnd, AdviseOpensTheWindowWhoseAgreementIsStoredAndLoadsTheMenu)
{
    TestApp app;
    Advise* advise = BuildAdvise();
    app.Step();
    EXPECT_TRUE(advise->age12->activeSelf());
    EXPECT_FALSE(advise->age8->activeSelf() || advise->age16->activeSelf());
    EXPECT_EQ(advise->transform()->Find("accession")->gameObject()->GetComponent<engine::Text>()->text, advise->accession);
    app.StepSeconds(3.1);
    auto wnd = PrivacyWnd::Instance();
    ASSERT_TRUE(wnd);
    app.Step();
    EXPECT_TRUE(Shown(wnd->StartAllPanel));
    EXPECT_TRUE(Shown(wnd->ysok) && Shown(wnd->ysno));
    EXPECT_FALSE(Shown(wnd->ysknow));
    EXPECT_EQ(wnd->ysText->text.find("COMPANY"), std::string::npos);
    EXPECT_NE(wnd->ysText->text.find(wnd->YSCompany), std::string::npos);

    // One refusal only shows the tip and leaves the buttons working, so the player can still agree
    // afterwards. The agreement is stored as 2 here, while StartAll stores 1 under veska.
    Click(app, wnd->ysno.Get());
    EXPECT_FALSE(engine::Application::quitRequested);
    EXPECT_TRUE(Shown(wnd->ysnotip));
    Click(app, wnd->ysok.Get());
    EXPECT_EQ(PlayerPrefs::GetInt(PrivacyWnd::STORAGE_KEY), 2);
    EXPECT_FALSE(Shown(wnd->StartAllPanel));
    ASSERT_TRUE(app.StepUntil(InMenu, 120));
    EXPECT_TRUE(wnd) << "the window lives on";

    // The next start goes to the menu after the advisory page, without the window.
    app.Restart();
    // Restart drops the scene's objects but keeps the saved preferences. The page must therefore
    // be built again, while the stored agreement is still found.
    BuildAdvise();
    app.StepSeconds(2.9);
    EXPECT_FALSE(InMenu());
    ASSERT_TRUE(app.StepUntil(InMenu, 30));
    // The world is searched instead of calling PrivacyWnd::Instance(), because Instance() creates
    // the window when there is none and would defeat the check.
    EXPECT_FALSE(engine::World::Get().FindObjectOfType<PrivacyWnd>(true));
}

TEST(PrivacyWnd, AMissingTemplateIsLoggedAndTheMenuLoads)
{
    // A resource folder like the built-in one, without the window's template.
    std::string assets = TestApp::MakeTempDir() + "/assets";
    // The test deletes a file, so it works on a private copy of the resources. The copy has to be
    // complete before TestApp is built with its path, since the options are handed over at
    // construction.
    std::filesystem::copy(engine::Resources::DefaultRoot(), assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets + "/UI/Wnd/PrivacyWnd.json");
    Options o;
    o.assetsDir = assets;
    TestApp app(o);
    BuildAdvise();
    app.StepSeconds(3.1);
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "UI/Wnd/PrivacyWnd"));
    EXPECT_FALSE(PrivacyWnd::Instance());
    ASSERT_TRUE(app.StepUntil(InMenu, 120));
    // The copy is the "assets" folder inside the temporary directory, so removing its parent
    // clears both.
    std::filesystem::remove_all(std::filesystem::path(assets).parent_path());
}

TEST(PrivacyWnd, ThePanelAndItsTextFitThePortraitAndTheLandscapeScreen)
{
    struct Case {
        int w, h;
        // w and h are screen pixels; the three vectors are canvas units, so the expected panel
        // size depends on the scale as well as on the orientation.
        engine::Vector2 resolution, panel, scroll;
    };
    // The template's sizes on a 540x960 phone and turned, and a wide screen (1431 x 644 units)
    // where the panel keeps inside the screen, and the scroll view inside the panel.
    const Case cases[] = {{540, 960, {720, 1280}, {680, 1040}, {640, 700}},
                          {960, 540, {1280, 720}, {1120, 640}, {1080, 300}},
                          {2400, 1080, {1280, 720}, {1120, 604}, {1080, 300}},
                          {540, 960, {720, 1280}, {680, 1040}, {640, 700}}};
    TestApp app;
    auto wnd = PrivacyWnd::Instance();
    ASSERT_TRUE(wnd);
    wnd->ShowPrivacy();
    // One window goes through all the cases. The last case repeats the first, which shows that the
    // sizes are worked out afresh for each screen: a panel once shortened to 604 or turned to
    // landscape must get its full 680 x 1040 back.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::width = c.w;
        engine::Screen::height = c.h;
        app.Step();
        EXPECT_EQ(wnd->canvasScaler->referenceResolution, c.resolution);
        EXPECT_NEAR(wnd->panelRect->sizeDelta.x, c.panel.x, 0.5f);
        // On 2400 x 1080 the scale is the geometric mean of 2400/1280 = 1.875 and 1080/720 = 1.5,
        // about 1.677, so the canvas is about 644 units high. The template's 640 would nearly fill
        // it; the expected 604 leaves 40 units. The result is not a whole number, hence the
        // tolerance.
        EXPECT_NEAR(wnd->panelRect->sizeDelta.y, c.panel.y, 0.5f);
        EXPECT_NEAR(wnd->scollViewRect->sizeDelta.x, c.scroll.x, 0.5f);
        EXPECT_NEAR(wnd->scollViewRect->sizeDelta.y, c.scroll.y, 0.5f);
    }
}

TEST(PrivacyWnd, TheBackKeyRefusesOrCloses)
{
    TestApp app;
    app.ExpectQuit(); // the way out it tests quits the game
    auto wnd = PrivacyWnd::Instance();
    ASSERT_TRUE(wnd);
    wnd->ShowPrivacy();
    app.Step();
    for (int i = 0; i < 2; ++i) {
        // Checked before each press: at i = 0 nothing has been refused, at i = 1 one refusal has
        // been made and must not quit yet. The second press is judged after the loop.
        EXPECT_FALSE(engine::Application::quitRequested) << i;
        app.pointer().PressKey(engine::KeyCode::Escape);
        app.Step();
    }
    EXPECT_TRUE(Shown(wnd->ysnotip));
    EXPECT_TRUE(engine::Application::quitRequested) << "the second refusal";
    engine::Application::quitRequested = false;
    // The same window is switched from asking to showing only, so the next back key closes it
    // instead of counting as a third refusal.
    wnd->ShowPrivacyAgain();
    app.Step();
    app.pointer().PressKey(engine::KeyCode::Escape);
    app.Step();
    EXPECT_FALSE(wnd->gameObject()->activeSelf());
    EXPECT_FALSE(engine::Application::quitRequested);
    EXPECT_FALSE(PlayerPrefs::HasKey(PrivacyWnd::STORAGE_KEY));
}

TEST(PrivacyWnd, ShowPrivacyAgainOffersOnlyTheCloseButton)
{
    TestApp app;
    auto wnd = PrivacyWnd::Instance();
    wnd->ShowPrivacyAgain();
    app.Step();
    EXPECT_TRUE(Shown(wnd->ysknow));
    EXPECT_FALSE(Shown(wnd->ysok) || Shown(wnd->ysno));
    Click(app, wnd->ysknow.Get());
    EXPECT_FALSE(wnd->gameObject()->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey(PrivacyWnd::STORAGE_KEY));
}

TEST(PlatformMono, ReferenceResolutionFollowsTheOrientationAndOnlyTheAndroidLayoutShows)
{
    struct Case {
        int w, h;
        engine::Vector2 resolution;
    };
    // The square screen marks the boundary: equal width and height count as landscape and give
    // 1280 x 720.
    const Case cases[] = {{1080, 2340, {720, 1280}}, {2340, 1080, {1280, 720}}, {1000, 1000, {1280, 720}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TestApp app;
        engine::Screen::width = c.w;
        engine::Screen::height = c.h;
        GameObject* web = Make("Web");
        GameObject* android = Make("Android");
        // The layouts start the wrong way round, Web on and Android off, so PlatformMono has to
        // switch both for the expectations to hold.
        android->SetActive(false);
        auto* webScaler = web->AddComponent<engine::Canvas>();
        auto* androidScaler = android->AddComponent<engine::Canvas>();
        GameObject* host = GameObject::Create("Layout");
        // The host stays inactive while its references are filled in, so that PlatformMono first
        // runs with all four set. The layout is chosen on activation itself: the expectations
        // after SetActive(true) come without a step.
        host->SetActive(false);
        auto* mono = host->AddComponent<PlatformMono>();
        mono->WebGLGO = web;
        mono->AndroidGO = android;
        mono->WebScaler = webScaler;
        mono->AndroidScaler = androidScaler;
        host->SetActive(true);
        EXPECT_FALSE(web->activeSelf());
        EXPECT_TRUE(android->activeSelf());
        EXPECT_EQ(webScaler->referenceResolution, c.resolution);
        EXPECT_EQ(androidScaler->referenceResolution, c.resolution);
        // Turned the other way, the layout is chosen again.
        std::swap(engine::Screen::width, engine::Screen::height);
        app.Step();
        // A square screen is left out because swapping equal sides changes nothing: it stays at
        // 1280 x 720, while the swapped expectation would ask for 720 x 1280.
        if (c.w != c.h) EXPECT_EQ(androidScaler->referenceResolution, (engine::Vector2{c.resolution.y, c.resolution.x}));
    }
}

TEST(PlatformMono, MissingReferencesAreSkipped)
{
    TestApp app;
    // No reference is set and nothing is expected afterwards; the test passes if activation and
    // one step get through the null references.
    GameObject::Create("Layout")->AddComponent<PlatformMono>();
    app.Step();
}

// Counts the calls an ActionMonoLife makes.
struct Counter : engine::Component {
    ENGINE_COMPONENT(Counter)
public:
    std::vector<std::string> calls;
    void Note(const std::string& s) { calls.push_back(s); }
};

TEST(ActionMonoLife, RunsEachListAtItsMoment)
{
    TestApp app;
    // An ActionCall names its component and method as strings, so this pair must be registered
    // under the same names before the host is activated and runs its lists.
    engine::ActionRegistry::Register("Counter", "Note", &Counter::Note);
    // The counter lives on a separate object because the host is destroyed during the test and the
    // recorded calls are read after that.
    GameObject* target = GameObject::Create("Target");
    Counter* counter = target->AddComponent<Counter>();
    GameObject* host = GameObject::Create("Host");
    host->SetActive(false);
    auto* life = host->AddComponent<ActionMonoLife>();
    auto call = [&](const char* what) {
        engine::ActionCall c;
        c.target = target;
        c.component = "Counter";
        c.method = "Note";
        c.stringArg = what;
        return std::vector<engine::ActionCall>{c};
    };
    life->CreateAction = call("create");
    life->EnableAction = call("enable");
    life->BeginAction = call("begin");
    life->DisableAction = call("disable");
    life->DestroyAction = call("destroy");
    host->SetActive(true);
    app.Step();
    host->SetActive(false);
    host->SetActive(true);
    // The host is active when it is destroyed, so its disable list runs before its destroy list.
    // The step after this lets the destruction finish before the calls are compared.
    engine::Destroy(host);
    app.Step();
    // Activation gives create and enable, and begin follows once. Switching off and on adds
    // disable and enable but no second create or begin. Destruction adds the last disable and
    // destroy.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"create", "enable", "begin", "disable", "enable", "disable", "destroy"}));
}

// The other first scenes carry the framework root as the first scene does: the peer's channel is
// read, nothing is sent before the agreement, and after it the ad manager's payload and the menu's
// first banner go to the Android side through the channel's component.
TEST(OtherFirstScenes, EachChannelSendsToTheAndroidSideAndRunsAsThePeersChannel)
{
    struct Scene {
        const char* name;
        double askAfter; // seconds before the privacy page is up
    };
    const Scene scenes[] = {{"StartPanel", 3.5}, {"StartAdvise", 3.5}};
    struct Channel {
        int number;
        bool banner; // the channel shows the menu's banner through the Android side
    };
    const Channel channels[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {5, true}, {6, false}};
    for (const Scene& scene : scenes) {
        for (const Channel& c : channels) {
            SCOPED_TRACE(std::string(scene.name) + " channel " + std::to_string(c.number));
            // FirstScene supplies the options with the peer's answers; only the scene name is
            // replaced, so both scenes run against the same simulated Android side.
            Options o = FirstScene(PeerJson(c.number, "public_server", {}));
            o.scene = scene.name;
            TestApp app(o);
            app.StepSeconds(scene.askAfter);
            EXPECT_EQ(PlatformMessage::mChannel, c.number);
            EXPECT_EQ(PlatformMessage::mServertype, "public_server");
            EXPECT_EQ(PlatformMessage::mCompany, "测试发行有限公司");
            ASSERT_TRUE(GameEntry::CommonSDK());
            // Channels 0 and 6 are left out of the component check, but the agreement, the menu
            // and the ad counts are still checked for them.
            if (c.number >= 1 && c.number <= 5) {
                ASSERT_TRUE(GameEntry::CurrentChannel());
                EXPECT_EQ(GameEntry::CurrentChannel()->channel, c.number);
            }
            EXPECT_EQ(AdSent(295), 0) << "nothing before the agreement";
            Click(app, ButtonNamed("ysok"));
            ASSERT_TRUE(app.StepUntil(InMenu, 600));
            // The banner is asked for by the menu, so a few more steps are run after arriving
            // there before the messages are counted.
            app.Step(5);
            EXPECT_EQ(AdSent(295), 1);
            // Message ids are built from the channel number: channel 3 sends 303. For a channel
            // without the banner the count must be 0, so a request that should not be made fails
            // the test too.
            EXPECT_EQ(AdSent(c.number * 100 + 3), c.banner ? 1 : 0);
            EXPECT_TRUE(engine::World::Get().Find("QZR")) << "the framework root lives on in the menu";
            for (const auto& e : app.log().Entries())
                if (e.text.find("GameEntry") != std::string::npos) EXPECT_NE(e.level, LogLevel::Error) << e.text;
        }
    }
}

TEST(Framework, WithoutAFrameworkRootTheStartPanelCallsAreLoggedNotFollowed)
{
    // The game scene started directly: no channel components, no scene loader.
    Options o;
    o.scene = "Game";
    TestApp app(o);
    app.Step();
    EXPECT_FALSE(GameEntry::OPPOSDK());
    // With no framework root these values are set by hand. They select the OPPO channel on the
    // public server, so the agreement below reaches for a component that does not exist, and that
    // must end in a logged error, not a crash.
    PlatformMessage::mChannel = PlatformMessage::PLATFORM_OPPO;
    PlatformMessage::mServertype = PlatformMessage::SERVER_PUBLIC;
    auto* ui = GameObject::Create("LoosePanel")->AddComponent<UIComponent>();
    ui->OnShow();
    ui->OnClickBtnOK();
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "no channel component \"OPPOSDK\""));
    ui->PlatformADinitCallBack(1); // a stray answer
    // The menu is still reached although the missing scene loader is logged as an error, and the
    // empty message list afterwards shows that none of the calls got as far as the Android side.
    ASSERT_TRUE(app.StepUntil(InMenu, 600));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "no SceneComponent on the framework root"));
    EXPECT_TRUE(Sent().empty());
}

} // namespace
