// The ad widgets on real objects and templates: what each one's trigger asks of the ad manager,
// the treasure window, the prompt-first unlock and the channel buttons.
#include "tests/support/AdChain.h"

#include "engine/android/AndroidBridge.h"
#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/adwidgets/HUDShowBtn.h"
#include "game/adwidgets/LimitObject.h"
#include "game/adwidgets/LogOffBtn.h"
#include "game/adwidgets/LoopBannerBtn.h"
#include "game/adwidgets/LoopBannerCancel.h"
#include "game/adwidgets/LoopBannerStarter.h"
#include "game/adwidgets/MoreBtn.h"
#include "game/adwidgets/PrivacyBtn.h"
#include "game/adwidgets/RewardAdBtn.h"
#include "game/adwidgets/ShowAdHelper.h"
#include "game/adwidgets/TreasureWnd.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/limit/AdLimit.h"
#include "game/publishing/entry/PlatformMessage.h"

#include <gtest/gtest.h>

using namespace engine;
using QZR::AdFrame::Platform;

namespace {

// A panel with a button and a toggle, inactive until the test has set its widget up.
GameObject* Panel(const char* name)
{
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    // Both controls are present on every panel, so a test can fire the triggers a widget should
    // ignore as well as the one it listens to.
    go->AddComponent<Button>();
    go->AddComponent<Toggle>()->isOn = false;
    return go;
}

TEST(AdWidgets, ShowAdHelperShowsItsAdOnItsTriggerOnly)
{
    TestApp app;
    auto& peer = ads::StartChannelBuild(1, Platform::OppoApk);
    struct Case {
        WhenShow when;
        AdType ad;
        int message; // what one trigger sends
    };
    // Each case runs through activation, click, toggle on, toggle off and deactivation. A total of
    // one therefore proves both that the chosen trigger works and that the others stay silent.
    for (Case c : {Case{WhenShow::OnActivate, AdType::Native, 104}, Case{WhenShow::OnDeactivate, AdType::Native, 104},
                   Case{WhenShow::OnButtonClick, AdType::Banner, 103}, Case{WhenShow::OnToggleChangeOn, AdType::Reward, 105}}) {
        SCOPED_TRACE(int(c.when));
        GameObject* go = Panel("Panel");
        auto* helper = go->AddComponent<ShowAdHelper>();
        helper->whenShow = c.when;
        helper->adType = c.ad;
        // The peer lives through all the cases and two of them send 104, so each case counts from
        // where the previous one stopped.
        int before = ads::SentCount(peer, c.message);
        auto sent = [&] { return ads::SentCount(peer, c.message) - before; };
        go->SetActive(true); // first activation: the helper binds its triggers
        go->GetComponent<Button>()->Click();
        Toggle* toggle = go->GetComponent<Toggle>();
        // The state is set before the event is raised, so a listener that reads isOn sees the same
        // value as its argument.
        toggle->isOn = true;
        toggle->onValueChanged.Invoke(true);
        toggle->isOn = false;
        toggle->onValueChanged.Invoke(false); // switching off shows nothing
        go->SetActive(false);
        EXPECT_EQ(sent(), 1);
        ads::DeliverReports(app);
        World::Get().Destroy(go);
        app.Step();
    }
}

TEST(AdWidgets, LoopStartersInScenesVisitedInTurnStartTheBannerLoopOnceAndACancelAllowsANewStart)
{
    TestApp app;
    auto& peer = ads::StartChannelBuild(1, Platform::OppoApk);
    GameObject::Create("First")->AddComponent<LoopBannerStarter>();
    GameObject::Create("Second")->AddComponent<LoopBannerStarter>();
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "已经启动Loop Banner了"));
    // The start sends one banner at once and the loop sends the second within 40 seconds; the
    // extra 0.05 carries the clock past that moment. Two loops running side by side would have
    // sent more.
    app.StepSeconds(40.05);
    EXPECT_EQ(ads::SentCount(peer, 103), 2);
    GameObject::Create("Later")->AddComponent<LoopBannerCancel>();
    EXPECT_FALSE(AdMgr::Instance()->HasLoopBanner());
    // With no loop left to stop, the second cancel does nothing but log.
    GameObject::Create("Again")->AddComponent<LoopBannerCancel>();
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "已经停止了Loop Banner"));
    // The loop button started it once before; after the cancel it starts it again.
    LoopBannerBtn::OnPress();
    // A press while the loop runs must not start another one, which the final count would show.
    LoopBannerBtn::OnPress();
    EXPECT_TRUE(AdMgr::Instance()->HasLoopBanner());
    AdMgr::Instance()->CancelLoopBanner();
    LoopBannerBtn::OnPress();
    EXPECT_TRUE(AdMgr::Instance()->HasLoopBanner());
    // Two banners from the first loop, plus one for each of the two starts after a cancel. No time
    // passes between those presses, so the loop's timer adds none.
    EXPECT_EQ(ads::SentCount(peer, 103), 4);
}

// The treasure window as the template builds it.
TreasureWnd* OpenTreasure()
{
    TreasureWnd::Open();
    // The true argument includes inactive objects, so a closed window is found as well; the result
    // is null when Open could not build one.
    return World::Get().FindObjectOfType<TreasureWnd>(true);
}

// The bar's fill is simply the width of this rectangle, in the same units as maxWidth.
float Fill(TreasureWnd* w) { return w->hander->GetComponent<RectTransform>()->sizeDelta.x; }

TEST(AdWidgets, TheTreasureChestFillsByPressesDrainsPerSecondAndOpensWithAVideo)
{
    TestApp app;
    auto& peer = ads::StartChannelBuild(1, Platform::OppoApk);
    TreasureWnd* w = OpenTreasure();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "宝箱显示成功"));
    EXPECT_TRUE(w->treasureGO->activeSelf());
    EXPECT_FLOAT_EQ(w->maxWidth, 0.7f * 480.f);
    EXPECT_FLOAT_EQ(Fill(w), 0.f);

    w->maxWidth = 100; // the designer's numbers: each press adds 40 to 59
    w->open->Click();
    float first = Fill(w);
    EXPECT_GE(first, 40.f);
    EXPECT_LE(first, 59.f);
    app.StepSeconds(1.0);
    EXPECT_NEAR(Fill(w), first - 9.f, 0.2f); // per second, not per frame
    Time::timeScale = 0.1f;
    // Sixty frames at a time scale of 0.1 are only 0.1 seconds of scaled time, which would drain
    // about 0.9. The expected further 9 shows that the drain follows unscaled time.
    app.Step(60); // one real second behind the end screen drains as much
    EXPECT_NEAR(Fill(w), first - 18.f, 0.3f);
    // The time scale is static, so it has to be put back for the steps that follow.
    Time::timeScale = 1.f;

    // A second Open finds the same window, active or not, and keeps its fill.
    w->gameObject()->SetActive(false);
    EXPECT_EQ(OpenTreasure(), w);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_EQ(World::Get().FindObjectsOfType<TreasureWnd>(true).size(), 1u);

    while (Fill(w) < w->maxWidth) w->open->Click();
    // After draining, the fill is about 22 to 41, so one or two presses of 40 to 59 reach 100, and
    // no frame runs in between to drain it. The press that fills the bar sends no request; that
    // takes one more.
    EXPECT_EQ(ads::SentCount(peer, 105), 0);
    w->open->Click(); // the bar is full: the video, and the window closes
    EXPECT_EQ(ads::SentCount(peer, 105), 1);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    // Closing through the video also empties the bar, unlike the plain deactivation above, which
    // kept it.
    EXPECT_FLOAT_EQ(Fill(w), 0.f);
    ads::DeliverReports(app); // the video pays nothing: there is nothing to check but that it ran
}

TEST(AdWidgets, TheTreasureWindowIsMissingOrItsChestIsHiddenWhenThePolicySaysSo)
{
    {
        // Each half has its own block so that the first app is gone before the second is created.
        TestApp app;
        ads::StartChannelBuild(1, Platform::OppoApk);
        // Before the ad manager initialised, the policy does not exist: no chest.
        AdMgr::Instance()->SetCurLimit(nullptr);
        TreasureWnd* w = OpenTreasure();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(app.log().Contains(LogLevel::Info, "宝箱显示失败"));
        EXPECT_FALSE(w->treasureGO->activeSelf());
    }
    {
        TestApp app;
        // An empty directory as the resource root leaves no window template to load, so Open logs
        // the fact and creates nothing.
        Resources::SetRoot(TestApp::MakeTempDir());
        TreasureWnd::Open();
        EXPECT_TRUE(app.log().Contains(LogLevel::Info, "没有宝箱"));
        EXPECT_EQ(World::Get().FindObjectOfType<TreasureWnd>(true), nullptr);
    }
}

TEST(AdWidgets, RewardButtonsMadeBeforeTheAdsStartWorkOnceTheyHave)
{
    TestApp app;
    auto& peer = ads::StartFramework(R"({"channel": 5})");
    GameObject* go = Panel("Reward");
    go->AddComponent<RewardAdBtn>();
    go->SetActive(true);
    go->GetComponent<Button>()->Click(); // no ads yet: nothing
    AdMgr::StartAfterConsent();
    // The button has not been activated again since the ads started, so it must look for them at
    // the press and not once when it is set up.
    go->GetComponent<Button>()->Click();
    // Exactly one request also shows that the early click was dropped and not kept for later.
    EXPECT_EQ(ads::SentCount(peer, 505), 1);
}

TEST(AdWidgets, AskFirstUnlockRequestsOneVideoAndClosesItsPromptOnce)
{
    TestApp app;
    auto& peer = ads::StartChannelBuild(1, Platform::OppoApk);
    GameObject* target = GameObject::Create("Unlocked");
    target->SetActive(false);
    GameObject* go = Panel("Unlock");
    auto* btn = go->AddComponent<HUDShowBtn>();
    // The reward is described as data: a target, a component name, a method name and an argument.
    // This one amounts to target->SetActive(true).
    ActionCall show;
    show.target = target;
    show.component = "GameObject";
    show.method = "SetActive";
    show.boolArg = true;
    btn->rewardEvent.push_back(show);
    go->SetActive(true);

    go->GetComponent<Button>()->Click();
    ASSERT_TRUE(btn->hudwnd);
    EXPECT_EQ(btn->hudwnd->contentText->text, "要观看视频解锁角色吗");
    EXPECT_EQ(btn->hudwnd->cancelText->text, "取消");
    btn->hudwnd->confirmBtn->Click();
    EXPECT_EQ(ads::SentCount(peer, 105), 1);
    // The prompt does not have to vanish in the frame of the press; forty frames give its closing
    // time to finish.
    app.Step(40);
    EXPECT_FALSE(btn->hudwnd->gameObject()->activeSelf()); // confirming closed the prompt
    ads::DeliverReports(app);
    EXPECT_TRUE(target->activeSelf());

    // The second round opens the prompt again and cancels it. The request count has to stay at the
    // one video from the first round.
    go->GetComponent<Button>()->Click();
    btn->hudwnd->cancleBtn->Click();
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "取消观看视频"));
    app.Step(40);
    EXPECT_FALSE(btn->hudwnd->gameObject()->activeSelf());
    EXPECT_EQ(ads::SentCount(peer, 105), 1);
}

TEST(AdWidgets, ChannelButtonsShowOnTheirChannelsAndSendTheirMessages)
{
    struct Case {
        int channel;
        Platform platform;
        bool logOff, more, privacy;
    };
    // Neither value decides alone: VivoApk shows log-off on channel 3 but the more button on
    // channel 1, and on channel 2 the platform makes the difference.
    for (Case c : {Case{3, Platform::VivoApk, true, false, true}, Case{1, Platform::VivoApk, false, true, true},
                   Case{2, Platform::OppoApk, false, true, true}, Case{2, Platform::HuaweiRpk, true, false, true},
                   Case{2, Platform::VivoRpk, false, false, false}}) {
        SCOPED_TRACE(c.channel * 100 + int(c.platform));
        // A new app for each case means the counts below start from zero, so they are compared
        // directly and not as differences.
        TestApp app;
        auto& peer = ads::StartChannelBuild(c.channel, c.platform);
        GameObject* logOff = Panel("LogOff");
        logOff->AddComponent<LogOffBtn>();
        GameObject* more = Panel("More");
        more->AddComponent<MoreBtn>();
        GameObject* privacy = Panel("Privacy");
        privacy->AddComponent<PrivacyBtn>();
        // The widgets are added while their panels are inactive; activating the panels lets each
        // one decide whether to hide its own object.
        for (GameObject* go : {logOff, more, privacy}) go->SetActive(true);
        EXPECT_EQ(logOff->activeSelf(), c.logOff);
        EXPECT_EQ(more->activeSelf(), c.more);
        EXPECT_EQ(privacy->activeSelf(), c.privacy);
        // Both buttons are clicked whether visible or not, so a hidden one that still reacted
        // would show up in the counts.
        more->GetComponent<Button>()->Click();
        privacy->GetComponent<Button>()->Click();
        EXPECT_EQ(ads::SentCount(peer, 112), c.more ? 1 : 0); // a hidden button takes no press
        EXPECT_EQ(ads::SentCount(peer, -2), c.privacy ? 1 : 0);
    }
}

TEST(AdWidgets, LogOffErasesEverySavedValueCommitsAndQuits)
{
    TestApp app;
    ads::StartChannelBuild(3, Platform::HuaweiApk);
    PlayerPrefs::SetInt("Coin", 900);
    PlayerPrefs::SetInt("IsAgree", 1);
    // The values must be on disk first. Without this save they would be missing after the restart
    // even if log-off had erased nothing.
    PlayerPrefs::Save();
    GameObject* go = Panel("LogOff");
    go->AddComponent<LogOffBtn>();
    go->SetActive(true);
    go->GetComponent<Button>()->Click();
    HUDWnd* prompt = World::Get().FindObjectOfType<HUDWnd>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->titleText->text, "是否注销");
    EXPECT_EQ(prompt->contentText->text, "注销后将退出游戏并清除游戏内的所有数据\n是否注销?");
    prompt->confirmBtn->Click();
    EXPECT_TRUE(Application::quitRequested);
    // What the store holds on disk, as the next start reads it.
    app.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));
    EXPECT_FALSE(PlayerPrefs::HasKey("IsAgree"));
}

TEST(AdWidgets, TheLimitIndicatorWaitsForThePolicyAndThenHidesItsObject)
{
    TestApp app;
    GameObject* go = GameObject::Create("Limited");
    go->SetActive(false);
    // The flag is set before activation, so the component already has its final settings when it
    // first runs.
    go->AddComponent<LimitObject>()->useTimeLimit = true;
    go->SetActive(true);
    app.Step(3);
    EXPECT_TRUE(go->activeSelf()); // no policy yet
    AdLimit::limitTime = {2999, 1, 1}; // the release moment of ads is ahead
    // The policy arrives after the indicator has been running for three frames, so it has to keep
    // looking and not give up after its first check. One frame later the object is hidden.
    AdMgr::Instance()->SetCurLimit(GameObject::Create("Policy")->AddComponent<AdLimit>());
    app.Step();
    EXPECT_FALSE(go->activeSelf());

    GameObject* open = GameObject::Create("Open");
    open->SetActive(false);
    // The same policy is still in force, with its time limit unmet. This object asks only about
    // the treasure limit, so it must stay visible.
    open->AddComponent<LimitObject>()->useTreasureLimit = true;
    open->SetActive(true);
    app.Step(3);
    EXPECT_TRUE(open->activeSelf());
}

} // namespace
