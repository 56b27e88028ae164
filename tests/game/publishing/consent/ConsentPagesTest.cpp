// The consent panel's pages in the first scene as it ships: the protocol page and its buttons,
// the back key on each page, the advisory page with its age image and lines, the channel's pages
// and the protocol's placeholders, the scrolled text, the layout on rotation, and the advisory
// page as the loading screen.
#include "tests/game/publishing/consent/Consent.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/publishing/ads/AdParamScriptObject.h"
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

// Each test starts the shipped first scene in its own TestApp, with a peer written from JSON or,
// for an empty string, with no Android side. It steps frames, acts through Click or the Escape
// key, and then reads page visibility, preferences, the active scene and the messages sent. At
// least one frame has to run before the first click or layout check. A quit only raises the static
// Application::quitRequested, so tests that cause one announce it with ExpectQuit and clear the
// flag again afterwards.
TEST(ConsentPages, RefusingQuitsAndSendsNothing)
{
    // Covers the editor channel 0 as well as 1 to 6. The peer would answer each start message with
    // success, so an empty list means that none was sent, not that one went unanswered.
    for (int channel = 0; channel <= 6; ++channel) {
        SCOPED_TRACE(channel);
        TestApp app(FirstScene(PeerJson(channel, "public_server", AllAnswer(channel))));
        app.ExpectQuit(); // the way out it tests quits the game
        app.Step(5);
        Click(app, GameEntry::UI()->btn_no.Get());
        EXPECT_TRUE(engine::Application::quitRequested);
        engine::Application::quitRequested = false;
        // Two seconds are ten times the peer's 0.2 s reply delay, enough for a chain started by
        // mistake to show itself.
        app.StepSeconds(2);
        EXPECT_TRUE(Sent().empty());
        EXPECT_FALSE(PlayerPrefs::HasKey(UIComponent::IS_AGREE));
        EXPECT_FALSE(InMenu());
    }
}

TEST(ConsentPages, TheBackKeyTakesEachPagesWayOut)
{
    // Presses the key and runs a single frame, so each page has to react within that frame.
    auto back = [](TestApp& app) {
        app.pointer().PressKey(engine::KeyCode::Escape);
        app.Step();
    };
    {
        SCOPED_TRACE("protocol page, before the agreement: refuses");
        TestApp app(FirstScene(PeerJson(1, "public_server", AllAnswer(1))));
        app.ExpectQuit(); // the way out it tests quits the game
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
        app.ExpectQuit(); // the way out it tests quits the game
        app.Step(5);
        auto ui = GameEntry::UI();
        Click(app, ui->btn_ok.Get());
        // Opened directly rather than through a button. The agreement is already stored, so the
        // same key must now close the page instead of refusing.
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
        // 301 and 302 succeed but the login 307 answers 0, which stops the chain at the login page
        // instead of letting it go on to the menu.
        TestApp app(FirstScene(PeerJson(3, "public_server", {{301, 1}, {302, 1}, {307, 0}})));
        app.ExpectQuit(); // the way out it tests quits the game
        app.Step(5);
        auto ui = GameEntry::UI();
        Click(app, ui->btn_ok.Get());
        // Click runs only two frames and the first reply takes 0.2 s, so no page is waiting for an
        // answer yet.
        back(app); // the chain is running: nothing to leave
        EXPECT_FALSE(engine::Application::quitRequested);
        ASSERT_TRUE(app.StepUntil([&] { return Shown(ui->pag_hwlogin); }, 600));
        back(app);
        EXPECT_TRUE(engine::Application::quitRequested);
        engine::Application::quitRequested = false;
    }
}

TEST(ConsentPages, TheFrameworkRootHasItsEightChildrenAndTheAdvisoryPageCoversTheLoad)
{
    // The scene component can load by build index or by name and records which in IsID; the
    // advisory page must behave the same for both.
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
        // The comparison is ordered, so moving a child in the scene fails it as well as removing
        // or renaming one.
        EXPECT_EQ(children, (std::vector<std::string>{"Canvas", "CommonSDK", "VIVOSDK", "OPPOSDK", "HUAWEISDK",
                                                      "OhayooSDK", "XiaoMiSDK", "SceneMgr"}));
        EXPECT_TRUE(GameEntry::CommonSDK() && GameEntry::VIVOSDK() && GameEntry::OPPOSDK() && GameEntry::HUAWEISDK() &&
                    GameEntry::OhayooSDK() && GameEntry::XiaoMiSDK());
        auto scene = GameEntry::Scene();
        ASSERT_TRUE(scene);

        // Hidden first, so that finding it shown below proves the load call itself turned it on.
        ui->pag_Advise->SetActive(false);
        if (byName) scene->LoadSceneAsync(std::string("Menu"));
        else scene->LoadSceneAsync(1);
        EXPECT_EQ(scene->IsID, !byName);
        EXPECT_TRUE(Shown(ui->pag_Advise)) << "shown at once";
        // Visibility is checked before every step, so a single frame without the page fails. The
        // 600 frames only bound the wait, and the assertion after the loop catches a load that
        // never finishes.
        for (int frame = 0; frame < 600 && !InMenu(); ++frame) {
            ASSERT_TRUE(Shown(ui->pag_Advise)) << "up while the menu loads";
            app.Step();
        }
        ASSERT_TRUE(InMenu());
        // The menu can become the active scene before the page has had its turn to hide, so one
        // more frame is allowed.
        if (Shown(ui->pag_Advise)) app.Step();
        EXPECT_FALSE(Shown(ui->pag_Advise)) << "hidden in the first frame the menu is there";
        EXPECT_TRUE(GameEntry::UI() && GameEntry::Scene()) << "the framework root is carried over";
        // Passing true also finds inactive panels, so a hidden second copy beside the carried-over
        // one would be counted.
        EXPECT_EQ(engine::World::Get().FindObjectsOfType<UIComponent>(true).size(), 1u);
    }
}

TEST(ConsentPages, TheAgeRatingShowsItsImageAndTheAdvisoryLinesComeFromTheAsset)
{
    for (Age age : {Age::Age_8, Age::Age_12, Age::Age_16}) {
        SCOPED_TRACE(int(age));
        TestApp app(FirstScene(""));
        auto ui = GameEntry::UI();
        // Set before the first frame runs, so the page is filled in with this rating and not the
        // one stored in the scene.
        ui->ageIndex = age;
        app.Step();
        const auto& images = ui->age->transform()->Children();
        ASSERT_EQ(images.size(), 3u);
        // The enum value doubles as the child index, so reordering either the Age values or the
        // images breaks the match. Exactly one of the three images may be active.
        for (size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i]->gameObject()->activeSelf(), int(i) == int(age)) << i;
        EXPECT_EQ(ui->adviseComp->GetComponent<engine::Text>()->text, ui->comp);
        ASSERT_TRUE(ui->adviseNUM);
        EXPECT_EQ(ui->adviseNUM->GetComponent<engine::Text>()->text, ui->versionNum);
        EXPECT_FALSE(ui->comp.empty());
    }
}

TEST(ConsentPages, TheChannelPagesAndPlaceholdersOfTheProtocol)
{
    struct Case {
        int channel;
        const char* image; // child of the advisory page shown, or null
        const char* page;  // child of the protocol content shown instead of the general text, or null
        int variant;       // child 0-2 of the advisory page shown
    };
    // Only VIVO and HUAWEI use their own advisory variants, 1 and 2; the rest share variant 0.
    // Channel 2, for example, must show child 1 and vivoImage, and read vivopro in place of the
    // general text.
    const Case cases[] = {{0, nullptr, nullptr, 0},         {1, "oppoImage", "oppopro", 0},
                          {2, "vivoImage", "vivopro", 1},   {3, "hwImage", "huaweipro", 2},
                          {4, "ohayooImage", "ohayoopro", 0}, {5, "xiaomiImage", "xiaomipro", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // No replies are needed: the company and contact are part of the peer's platform
        // information, and the agreement is never pressed.
        TestApp app(FirstScene(PeerJson(c.channel, "public_server", {})));
        app.Step();
        auto ui = GameEntry::UI();
        engine::Transform* advise = ui->pag_Advise->transform();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(advise->GetChild(i)->gameObject()->activeSelf(), i == c.variant) << i;
        if (c.image) EXPECT_TRUE(advise->Find(c.image)->gameObject()->activeSelf());
        // Starts as the general text and moves to the channel's own page if there is one, so the
        // checks below read whichever text the player sees.
        engine::Text* shown = ui->text_protocol.Get();
        if (c.page) {
            EXPECT_FALSE(shown->gameObject()->activeSelf());
            shown = ui->rt_content->transform()->Find(c.page)->gameObject()->GetComponent<engine::Text>();
            EXPECT_TRUE(shown->gameObject()->activeSelf());
        }
        EXPECT_NE(shown->text.find("测试发行有限公司"), std::string::npos);
        EXPECT_NE(shown->text.find("123456"), std::string::npos);
        // The advisory page names the same company as the protocol.
        std::string advisory = ui->adviseComp->GetComponent<engine::Text>()->text;
        EXPECT_NE(advisory.find("测试发行有限公司"), std::string::npos) << advisory;
        // The asset carries a company name of its own, which must give way to the one the Android
        // side reports; finding both would mean it was added rather than replaced.
        EXPECT_EQ(advisory.find(ui->startAllData->GetAdParam().startAllData.YSCompany), std::string::npos) << advisory;
        EXPECT_EQ(shown->text.find("@Pararm"), std::string::npos);
    }
}

TEST(ConsentPages, TheProtocolTextScrollsToItsEndAndTheCloseButtonHidesThePage)
{
    TestApp app(FirstScene(""));
    app.Step(3);
    auto ui = GameEntry::UI();
    auto* scroll = ui->rt_mask->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->ScrollRange(), 100.f) << "the text is longer than the page";
    engine::Vector2 c = ui->rt_mask->GetScreenRect().center();
    app.pointer().Press(c);
    // Twenty moves of 60 with a frame after each make a drag of 1200 in all, so the scroll view
    // follows it as it would a finger instead of getting one jump.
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
    // Agreeing also puts the content back at the top, so the page does not reopen at the end where
    // the drag left it.
    EXPECT_FLOAT_EQ(ui->rt_content->anchoredPosition.y, 0.f);
    // The agreement closed the page, so it is opened again to give the close button something to
    // hide.
    ui->pag_Protocol->SetActive(true);
    Click(app, ui->btn_close.Get());
    EXPECT_FALSE(Shown(ui->pag_Protocol));
}

TEST(ConsentPages, TheStartPanelsFollowARotation)
{
    TestApp app(FirstScene(""));
    app.Step();
    auto* canvas = GameEntry::UI()->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->referenceResolution, (engine::Vector2{720, 1280}));
    // Width and height swap roles to 960 by 540, and the canvas must follow within one frame by
    // swapping its reference from 720x1280 to 1280x720.
    engine::Screen::width = 960;
    engine::Screen::height = 540;
    app.Step();
    EXPECT_EQ(canvas->referenceResolution, (engine::Vector2{1280, 720}));
    auto* scroll = GameEntry::UI()->rt_mask->GetComponent<engine::ScrollRect>();
    // A further frame lets the layout settle at the new reference size before the scroll range is
    // read.
    app.Step();
    EXPECT_GT(scroll->ScrollRange(), 100.f) << "still scrollable in landscape";
    // Turning back checks the other direction, and it also leaves the static screen size in
    // portrait when the test ends.
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    app.Step();
    EXPECT_EQ(canvas->referenceResolution, (engine::Vector2{720, 1280}));
}

} // namespace
