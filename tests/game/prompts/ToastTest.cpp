// Toasts from the real template "Utilities/Toast".
#include "tests/support/TestApp.h"

#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/prompts/HUDMgr.h"
#include "game/prompts/Toast.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks toasts built from the real template by stepping a TestApp and reading the strip's
// position and size, the canvas group's alpha and the log. Toasts come from Toast::showToast or,
// where a test picks the position or the duration, from Toast::MakeToast with a filled request. A
// toast goes away by itself, so a test that steps past its end holds it in a Ref, which then turns
// false. Positions are read on the strip and compared with fractions of the root's actual size, so
// they do not depend on one screen size.
RectTransform* Strip(Toast* t) { return t->toastBg->GetComponent<RectTransform>(); }
Rect RootRect(Toast* t) { return t->GetComponent<RectTransform>()->rect(); }

TEST(Toast, ALongCentreToastSpansTheRootRisesFadesAndGoes)
{
    TestApp app;
    Ref<Toast> toast = Toast::showToast("成功获取体力！", ToastLength::LENGTH_LONG);
    ASSERT_TRUE(toast);
    Rect root = RootRect(toast.Get());
    EXPECT_GT(root.width, 0.f);
    EXPECT_FLOAT_EQ(Strip(toast.Get())->rect().width, root.width);
    EXPECT_FLOAT_EQ(Strip(toast.Get())->rect().height, 80.f);
    EXPECT_EQ(Strip(toast.Get())->anchoredPosition.y, 0.f);
    EXPECT_EQ(toast->toastText->text, "成功获取体力！");

    // The checks fall at 1.0, 1.9, 2.1 and 2.4 s: the rise ends between the second and the third,
    // and the fade is over before the last.
    app.StepSeconds(1.0);
    EXPECT_NEAR(Strip(toast.Get())->anchoredPosition.y, 50.f, 2.f); // halfway up the rising phase
    app.StepSeconds(0.9);
    EXPECT_FLOAT_EQ(toast->GetComponent<CanvasGroup>()->alpha, 1.f); // still rising, not fading
    app.StepSeconds(0.2);
    EXPECT_LT(toast->GetComponent<CanvasGroup>()->alpha, 1.f);
    EXPECT_GT(Strip(toast.Get())->anchoredPosition.y, 100.f);
    app.StepSeconds(0.3);
    EXPECT_FALSE(toast);
}

TEST(Toast, StartOffsetsFollowThePositionWithLeftAndRightMirrored)
{
    TestApp app;
    struct Case {
        ToastPos pos;
        float fx, fy; // offset in fractions of the root's width and height
    };
    // Left positions have a positive x and right ones a negative x. With a root 1000 wide and 500
    // high, TOP_LEFT starts at (200, 200) and TOP_RIGHT at (-200, 200). The value 42 is expected
    // where BOTTOM starts.
    const Case cases[] = {{ToastPos::CENTER, 0, 0},      {ToastPos::TOP, 0, 0.4f},          {ToastPos::TOP_LEFT, 0.2f, 0.4f},
                          {ToastPos::LEFT, 0.2f, 0},     {ToastPos::BOTTOM_LEFT, 0.2f, -0.4f}, {ToastPos::BOTTOM, 0, -0.4f},
                          {ToastPos::BOTTOM_RIGHT, -0.2f, -0.4f}, {ToastPos::RIGHT, -0.2f, 0}, {ToastPos::TOP_RIGHT, -0.2f, 0.4f},
                          {ToastPos(42), 0, -0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.pos));
        ToastObj request;
        request.text = "提示";
        request.pos = c.pos;
        Toast* t = Toast::MakeToast(request);
        ASSERT_NE(t, nullptr);
        // Nothing has been stepped yet, so this is the start offset before any rise.
        Rect root = RootRect(t);
        EXPECT_NEAR(Strip(t)->anchoredPosition.x, c.fx * root.width, 1e-3f);
        EXPECT_NEAR(Strip(t)->anchoredPosition.y, c.fy * root.height, 1e-3f);
        EXPECT_FLOAT_EQ(Strip(t)->rect().width, root.width * 0.5f); // the default short strip
    }
}

TEST(Toast, TwoToastsOfOneFrameMoveTogetherAndZeroDurationSkipsTheRise)
{
    TestApp app;
    Ref<Toast> a = Toast::showToast("一", ToastLength::LENGTH_SHORT);
    Ref<Toast> b = Toast::showToast("二", ToastLength::LENGTH_SHORT);
    // The moment lies inside the short toast's rise. Both strips must match exactly, so the second
    // toast neither waits for the first nor is pushed aside by it.
    app.StepSeconds(0.7);
    EXPECT_EQ(Strip(a.Get())->anchoredPosition.y, Strip(b.Get())->anchoredPosition.y);
    EXPECT_GT(Strip(a.Get())->anchoredPosition.y, 0.f);

    ToastObj instant;
    instant.pos = ToastPos::CENTER;
    // With no time to rise in, the strip has to stand at the end height of 100 at once, and the
    // next step already fades it.
    instant.duration = 0.f;
    Ref<Toast> c = Toast::MakeToast(instant);
    EXPECT_FLOAT_EQ(Strip(c.Get())->anchoredPosition.y, 100.f); // straight to the middle
    app.Step();
    EXPECT_LT(c->GetComponent<CanvasGroup>()->alpha, 1.f);
    app.StepSeconds(0.35);
    EXPECT_FALSE(c);
}

// The comparisons are strict, so rectangles that only touch do not overlap: with a from 0 to 10
// and b starting at 10, the test 10 < 10 fails.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The notice about an offer ("暂无可观看的视频") never covers the prompt it is about, from its
// first frame to its last; without a prompt a centred toast still starts in the middle.
TEST(Toast, ACentreToastStaysClearOfAPromptThatIsUp)
{
    TestApp app;
    HUDMessage offer("提示", "是否观看广告获取500个金币？");
    offer.BtnShow = true;
    HUDWnd* w = HUDMgr::ShowHUD(offer);
    ASSERT_NE(w, nullptr);
    app.Step();
    // The title's parent is the visible window, and that is the rectangle the toast has to avoid.
    RectTransform* window = w->titleText->transform()->GetParent()->gameObject()->GetComponent<RectTransform>();
    Ref<Toast> toast = Toast::showToast("暂无可观看的视频", ToastLength::LENGTH_SHORT);
    ASSERT_TRUE(toast);
    int frames = 0;
    // The limit of 400 ends the loop if the toast stays for good. The Ref is tested again after
    // the step because that step may be the one that removes the toast.
    while (toast && frames < 400) {
        app.Step();
        if (!toast) break;
        ++frames;
        ASSERT_FALSE(Overlap(Strip(toast.Get())->GetScreenRect(), window->GetScreenRect())) << "frame " << frames;
    }
    // Without this a toast that vanished at once would pass, as the loop would have compared
    // almost nothing.
    EXPECT_GT(frames, 100);

    w->CloseWnd();
    // The prompt must be fully hidden before the next toast, or that one would be moved aside too.
    app.Step(40);
    Ref<Toast> plain = Toast::showToast("成功获取体力！", ToastLength::LENGTH_LONG);
    EXPECT_EQ(Strip(plain.Get())->anchoredPosition.y, 0.f);
}

TEST(Toast, MissingTemplateIsReportedAndNothingShows)
{
    TestApp app;
    // The resource root is shared by the whole process, so it is put back at the end. The cache is
    // cleared after both changes; otherwise a template loaded earlier could still be found, or the
    // failed lookup could linger. The checks between are EXPECT, which carry on after a failure,
    // so the restoring lines are reached.
    std::string root = Resources::Root();
    Resources::SetRoot(app.dataDir()); // a folder without the template
    Resources::ClearCache();
    EXPECT_EQ(Toast::showToast("提示", ToastLength::LENGTH_LONG), nullptr);
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "没有获取到 Toast 预制体"));
    EXPECT_EQ(World::Get().FindObjectOfType<Toast>(), nullptr);
    Resources::SetRoot(root);
    Resources::ClearCache();
}

} // namespace
