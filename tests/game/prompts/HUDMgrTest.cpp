// The prompt service with the real window template.
#include "tests/support/TestApp.h"

#include "engine/core/Time.h"
#include "game/prompts/HUDMgr.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

HUDMessage Offer(std::string title, std::string content, int* confirms = nullptr, int* cancels = nullptr)
{
    HUDMessage m(std::move(title), std::move(content));
    m.BtnShow = true;
    m.CloseBtnEnable = false;
    m.CloseEnable = true;
    m.ConfirmText = "观看";
    m.CancelText = "返回";
    if (confirms) m.ConfirmAction = [confirms] { ++*confirms; };
    if (cancels) m.CancelAction = [cancels] { ++*cancels; };
    return m;
}

TEST(HUDMgr, DefaultMessageHasNoButtonsAndClosesItselfAfterOneAndAHalfSeconds)
{
    TestApp app;
    HUDWnd* w = HUDMgr::ShowHUD(HUDMessage());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->titleText->text, "提示");
    EXPECT_EQ(w->contentText->text, "提示内容");
    EXPECT_FALSE(w->confirmBtn->gameObject()->activeSelf());
    EXPECT_FALSE(w->closeBtn->gameObject()->activeSelf());
    app.StepSeconds(1.45);
    EXPECT_FLOAT_EQ(w->ThisGroup()->alpha, 1.f);
    app.StepSeconds(0.1);
    EXPECT_LT(w->ThisGroup()->alpha, 1.f);
    app.Step(30);
    EXPECT_FALSE(w->gameObject()->activeSelf());

    // While the time scale is 0 the delayed close never comes.
    HUDWnd* again = HUDMgr::ShowHUD(HUDMessage());
    Time::timeScale = 0.f;
    app.Step(300);
    EXPECT_TRUE(again->gameObject()->activeSelf());
}

TEST(HUDMgr, FadeOutTakesEighteenStepsThenHideActionThenHidden)
{
    TestApp app;
    int hidden = 0;
    HUDMessage m = Offer("提示", "是否观看广告获取500个金币？");
    m.HideAction = [&] { ++hidden; };
    HUDWnd* w = HUDMgr::ShowHUD(m);
    Time::timeScale = 0.f; // frames, not time, drive the fade
    w->CloseWnd();
    EXPECT_NEAR(w->ThisGroup()->alpha, 0.95f, 1e-5f); // the first step is immediate
    app.Step(17);
    EXPECT_EQ(hidden, 0);
    EXPECT_NEAR(w->ThisGroup()->alpha, 0.1f, 1e-4f);
    app.Step(1);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    app.Step(1);
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST(HUDMgr, OfferButtonsConfirmStaysCancelCloses)
{
    TestApp app;
    int confirms = 0, cancels = 0;
    HUDWnd* w = HUDMgr::ShowHUD(Offer("提示", "是否观看广告获取500个金币？", &confirms, &cancels));
    EXPECT_TRUE(w->closeBtn->gameObject()->activeSelf());
    EXPECT_TRUE(w->closeBtn->interactable); // a × that shows can be pressed
    EXPECT_EQ(w->confirmText->text, "观看");
    w->confirmBtn->Click();
    EXPECT_EQ(confirms, 1);
    app.Step(40);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    w->cancleBtn->Click();
    EXPECT_EQ(cancels, 1);
    app.Step(40);
    EXPECT_FALSE(w->gameObject()->activeSelf());

    HUDMessage locked = Offer("锁定", "无法关闭", nullptr, &cancels);
    locked.CloseEnable = false;
    HUDWnd* l = HUDMgr::ShowHUD(locked);
    l->cancleBtn->Click();
    app.Step(40);
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(l->gameObject()->activeSelf());
}

// The × and the back key decline an offer as its cancel button does; a notice without buttons
// leaves the back key to the screen behind it, and a prompt that cannot be closed stays.
TEST(HUDMgr, CloseButtonAndBackKeyDeclineTheOfferInFront)
{
    TestApp app;
    struct Case {
        const char* name;
        bool buttons, closable;
        std::function<bool(HUDWnd*)> decline; // what the player does; gives "the key was taken"
        bool taken;
        int cancels;
        bool staysUp;
    };
    auto cross = [](HUDWnd* w) { w->closeBtn->Click(); return true; };
    auto back = [](HUDWnd*) { return HUDMgr::Back(); };
    const Case cases[] = {
        {"cross", true, true, cross, true, 1, false},
        {"back", true, true, back, true, 1, false},
        {"back on a notice", false, true, back, false, 0, true},
        {"back on a locked prompt", true, false, back, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int cancels = 0;
        HUDMessage m = Offer(c.name, "是否观看广告获取双倍飞镖？", nullptr, &cancels);
        m.BtnShow = c.buttons;
        m.CloseEnable = c.closable;
        HUDWnd* w = HUDMgr::ShowHUD(m);
        EXPECT_TRUE(HUDMgr::AnyShown());
        EXPECT_EQ(c.decline(w), c.taken);
        EXPECT_EQ(cancels, c.cancels);
        app.Step(40);
        EXPECT_EQ(w->gameObject()->activeSelf(), c.staysUp);
        w->closeEnable = true;
        w->CloseWnd();
        app.Step(40);
    }
    EXPECT_FALSE(HUDMgr::AnyShown());
    EXPECT_FALSE(HUDMgr::Back()); // nothing up: the key is left to the screen

    // Two offers: the one in front takes the key first.
    int first = 0, second = 0;
    HUDMgr::ShowHUD(Offer("前", "一", nullptr, &first));
    HUDMgr::ShowHUD(Offer("后", "二", nullptr, &second));
    EXPECT_TRUE(HUDMgr::Back());
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(HUDMgr::Back());
    EXPECT_EQ(first, 1);
}

TEST(HUDMgr, WindowsAreReusedThroughTheQueueAndTheTitleMap)
{
    TestApp app;
    int oldConfirms = 0, newConfirms = 0;
    HUDWnd* a = HUDMgr::ShowHUD(Offer("提示", "一", &oldConfirms));
    // Same title while open: the open window takes the new texts and actions.
    HUDWnd* same = HUDMgr::ShowHUD(Offer("提示", "二", &newConfirms));
    EXPECT_EQ(same, a);
    EXPECT_EQ(a->contentText->text, "二");
    a->confirmBtn->Click();
    EXPECT_EQ(oldConfirms, 0);
    EXPECT_EQ(newConfirms, 1);
    // Another title while it is open: a second window, in front.
    HUDWnd* b = HUDMgr::ShowHUD(Offer("警告", "三"));
    EXPECT_NE(b, a);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), b->transform()->GetParent()->ChildCount() - 1);
    // Once the first window is hidden, the next request takes it from the queue whatever its title.
    a->CloseWnd();
    app.Step(25);
    ASSERT_FALSE(a->gameObject()->activeSelf());
    HUDWnd* c = HUDMgr::ShowHUD(Offer("别的", "四"));
    EXPECT_EQ(c, a);
    // The prompt layer survives a scene change, and so do its windows.
    Ref<HUDWnd> keep = c;
    app.world().RequestSceneSwitch("Other", 5, [] {});
    app.Step();
    EXPECT_TRUE(keep);
}

TEST(HUDMgr, ScaleSetsTheWindowSize)
{
    TestApp app;
    const std::pair<Scale, float> cases[] = {{Scale::Small, 0.5f}, {Scale::Middle, 1.f}, {Scale::Big, 1.5f}};
    for (auto [s, expected] : cases) {
        HUDMessage m = Offer("提示", "大小");
        m.Scale = s;
        HUDWnd* w = HUDMgr::ShowHUD(m);
        EXPECT_FLOAT_EQ(w->transform()->GetLocalScale().x, expected);
    }
}

TEST(HUDMgr, MissingTemplateIsReportedAndNothingShows)
{
    Options o;
    o.assetsDir = TestApp::MakeTempDir(); // an empty resource folder
    TestApp app(o);
    int confirms = 0;
    EXPECT_EQ(HUDMgr::ShowHUD(Offer("提示", "x", &confirms)), nullptr);
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "没有获取到 HUD 预制体"));
}

} // namespace

namespace {

// Showing a window again while it fades out, reusing a window after a timed message, and closing
// a window twice: each is one clear showing with one hide action.
TEST(HUDMgr, ReShowReuseAndDoubleClose)
{
    struct Case {
        const char* name;
        std::function<void(TestApp&, HUDWnd*)> act; // after the first message was shown
        bool shownAfter;                            // the window is up 3 s later
        int hideActions;                            // of the first message
    };
    const Case cases[] = {
        // Shown again halfway through its fade-out: the fade stops and it stays up.
        {"ReShowWhileFading",
         [](TestApp& app, HUDWnd* w) {
             w->CloseWnd();
             app.Step(5);
             HUDMgr::ShowHUD(Offer("提示", "又一次"));
             EXPECT_FLOAT_EQ(w->ThisGroup()->alpha, 1.f);
         },
         true, 0},
        // A self-closing message, then an offer with buttons on the same window before its 1.5 s
        // are up: the earlier timer no longer closes the offer.
        {"ReusedAfterATimedMessage",
         [](TestApp& app, HUDWnd* w) {
             w->CloseWnd();
             app.Step(25);
             HUDMessage timed;
             timed.Title = "提示";
             HUDMgr::ShowHUD(timed);
             app.StepSeconds(1.0);
             HUDMgr::ShowHUD(Offer("提示", "按钮"));
         },
         true, 1},
        // Two closes (the close button pressed twice, or close then cancel): one hide action.
        {"ClosedTwice",
         [](TestApp& app, HUDWnd* w) {
             w->CloseWnd();
             app.Step(3);
             w->CloseWnd();
             app.Step(40);
             w->CloseWnd();
         },
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        int hidden = 0;
        HUDMessage first = Offer("提示", "第一");
        first.HideAction = [&] { ++hidden; };
        HUDWnd* w = HUDMgr::ShowHUD(first);
        ASSERT_NE(w, nullptr);
        c.act(app, w);
        app.StepSeconds(3.0);
        EXPECT_EQ(w->gameObject()->activeSelf(), c.shownAfter);
        if (c.shownAfter) EXPECT_FLOAT_EQ(w->ThisGroup()->alpha, 1.f);
        EXPECT_EQ(hidden, c.hideActions);
    }
}

} // namespace
