/*
 * Plays short states on an Animator and checks the values that reach the screen after a known
 * number of fixed 1/60 s frames. SetUp builds a full-size screen holding an Image, an Animator and
 * two half-second fades; tests that need other states push them onto the same list. Each test then
 * calls Play, advances with app.Step and reads the CanvasGroup alpha, the rectangle position or
 * the local scale. Frame counts follow from the durations, so changing a duration means changing
 * the counts with it.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiCues.h"

using namespace engine;

namespace {
// Sets only the name, duration and one fade; loop, curve and cue keep their defaults, and tests
// that need those set them afterwards.
AnimatorState Fade(const char* name, float from, float to, float duration)
{
    AnimatorState s;
    s.name = name;
    s.duration = duration;
    s.fades.push_back({"", from, to});
    return s;
}
} // namespace

class Animation : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        screen = Box("screen", {0, 0}, {720, 1280});
        screen->AddComponent<Image>();
        animator = screen->AddComponent<Animator>();
        // The order matters: the cue test reaches UIFadeIn as states[0].
        animator->states = {Fade("UIFadeIn", 0, 1, 0.5f), Fade("UIFadeOut", 1, 0, 0.5f)};
    }
    // Has no null check and SetUp adds no CanvasGroup itself, so call it only after a fade has
    // been played.
    float Alpha() { return screen->GetComponent<CanvasGroup>()->alpha; }
    GameObject* screen = nullptr;
    Animator* animator = nullptr;
};

TEST_F(Animation, FadeAdvancesByTheFixedStepEachFrame)
{
    // 1/60 s frames: 30 frames make the half second.
    animator->Play("UIFadeOut");
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    for (int n = 1; n <= 30; ++n) {
        app.Step();
        // Checking every frame, not just the last, catches a step that is skipped or counted
        // twice.
        EXPECT_NEAR(Alpha(), 1.f - float(n) / 30.f, 1e-4f) << "frame " << n;
    }
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->CurrentStateName(), "UIFadeOut");
    // Faded out, the screen no longer catches presses; fading in restores that at once.
    EXPECT_EQ(UISystem::RaycastAt(Px({0, 0})), nullptr);
    animator->Play("UIFadeIn");
    EXPECT_NE(UISystem::RaycastAt(Px({0, 0})), nullptr);
    // 15 frames are 0.25 s, half of the fade.
    app.Step(15);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);
    // The quad carries the group's alpha.
    EXPECT_NEAR(LastQuad().color.a, 0.5f, 1e-4f);
}

TEST_F(Animation, ScaledTimeByDefaultRealTimeOnRequest)
{
    Time::timeScale = 0.1f;
    animator->Play("UIFadeOut");
    // 30 frames at a tenth of the speed advance the fade by 0.05 s of its 0.5 s, hence 0.9.
    app.Step(30);
    EXPECT_NEAR(Alpha(), 0.9f, 1e-4f);
    animator->unscaledTime = true;
    // The switch keeps the progress made so far: the remaining 0.45 s takes 27 frames at full
    // speed.
    app.Step(27);
    EXPECT_NEAR(Alpha(), 0.f, 1e-4f);
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(Animation, MovesAndScalesWidgetsNamedByPath)
{
    auto* panel = Box("panel", {0, 0}, {100, 100}, screen->transform());
    AnimatorState pop;
    pop.name = "Pop";
    pop.duration = 0.2f;
    pop.moves.push_back({"panel", {0, -100}, {0, 100}});
    pop.scales.push_back({"panel", {0.5f, 0.5f, 1}, {1, 1, 1}});
    animator->states.push_back(pop);
    animator->Play("Pop");
    // 0.2 s is 12 frames, so 6 frames are halfway: y from -100 to 100 gives 0, scale from 0.5 to 1
    // gives 0.75.
    app.Step(6);
    auto* rt = panel->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->anchoredPosition.y, 0.f, 1e-3f);
    EXPECT_NEAR(panel->transform()->GetLocalScale().x, 0.75f, 1e-4f);
    app.Step(6);
    EXPECT_NEAR(rt->anchoredPosition.y, 100.f, 1e-3f);
    EXPECT_FLOAT_EQ(panel->transform()->GetLocalScale().x, 1.f);
}

TEST_F(Animation, ReactivationReplaysTheDefaultStateAndUnknownNamesAreLogged)
{
    animator->defaultState = "UIFadeIn";
    animator->Play("UIFadeOut");
    app.Step(30);
    screen->SetActive(false);
    // Becoming active again starts defaultState, not the state that was last played.
    screen->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "UIFadeIn");
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
    app.Step(30);
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    // An unknown name only logs a warning; the current state stays as it was.
    animator->Play("Spin");
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "has no state Spin"));
    EXPECT_EQ(animator->CurrentStateName(), "UIFadeIn");
}

TEST_F(Animation, LoopingStateStartsOver)
{
    AnimatorState pulse = Fade("Pulse", 0, 1, 0.5f);
    pulse.loop = true;
    animator->states.push_back(pulse);
    animator->Play("Pulse");
    // 45 frames are 0.75 s: one full pass of 0.5 s plus 0.25 s of the second, so alpha is back at
    // 0.5 instead of resting at 1.
    app.Step(45);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_NEAR(Alpha(), 0.5f, 1e-3f);
}

TEST_F(Animation, AStateRaisesItsCueEachTimeItStarts)
{
    std::vector<std::string> cues;
    UiCues::OnCue().Add([&](const std::string& c) { cues.push_back(c); });
    animator->states[0].cue = "面板";
    animator->Play("UIFadeIn");
    // 40 frames outlast the 30-frame fade, so the state has ended before it is played again.
    app.Step(40);
    animator->Play("UIFadeOut"); // no cue
    animator->Play("UIFadeIn");
    // No frame is stepped after the last Play, so the second cue has to be raised inside Play
    // itself.
    EXPECT_EQ(cues, (std::vector<std::string>{"面板", "面板"}));
}

// A pop: the scale reaches its end a little over a third of the way in, passes it by a tenth, then
// settles on it.
TEST_F(Animation, BackOutOvershootsThenSettlesOnTheEnd)
{
    auto* panel = Box("panel", {0, 0}, {100, 100}, screen->transform());
    AnimatorState pop;
    pop.name = "Pop";
    pop.duration = 0.6f;
    pop.curve = AnimatorCurve::BackOut;
    pop.scales.push_back({"panel", {0, 0, 1}, {1, 1, 1}});
    animator->states.push_back(pop);
    animator->Play("Pop");
    // first stays -1 if the scale never passes 1, which then fails the lower bound below.
    float widest = 0, first = -1;
    for (int n = 1; n <= 36; ++n) {
        app.Step();
        float s = panel->transform()->GetLocalScale().x;
        if (s > 1.f && first < 0) first = float(n) / 36.f;
        widest = std::max(widest, s);
    }
    EXPECT_NEAR(widest, 1.1f, 0.01f);
    // With 36 frames in 0.6 s, these two bounds accept a first crossing on frames 11 to 16.
    EXPECT_GT(first, 0.3f);
    EXPECT_LT(first, 0.45f);
    EXPECT_FLOAT_EQ(panel->transform()->GetLocalScale().x, 1.f);
}
