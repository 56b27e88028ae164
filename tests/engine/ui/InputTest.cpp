/*
 * Feeds presses, moves and releases to the app's pointer and checks which widgets answer. Pointer
 * events take effect in the next app.Step, so a test decides whether a press and its release fall
 * in one frame or in several. SetUp places two overlapping buttons that append their names to
 * clicks, so one comparison shows both who was clicked and in what order. Other widgets are placed
 * above or below this pair to keep out of its way.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

using namespace engine;

class WidgetInput : public UiFixture {
protected:
    // Two buttons overlapping around the canvas centre; "back" is created first, so "front" is on top.
    void SetUp() override
    {
        UiFixture::SetUp();
        back = MakeButton("back", {-40, 0});
        front = MakeButton("front", {40, 0});
    }
    // The listener keeps the name pointer, not a copy of the text, so pass string literals. The
    // button is found again by name, so the name should be unique among the canvas children.
    Button* MakeButton(const char* name, Vector2 pos)
    {
        ImageBox(name, pos, {200, 100});
        auto* b = canvasObject->transform()->Find(name)->gameObject()->AddComponent<Button>();
        b->onClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }
    // back spans x from -140 to 60 and front from -60 to 140: x = 0 lies on both, -120 on back
    // alone. Both points are computed when the fixture is constructed, before SetUp, so a test
    // that changes the screen size needs points of its own.
    const Vector2 overlap = Px({0, 0});
    const Vector2 backOnly = Px({-120, 0});
    Button* back = nullptr;
    Button* front = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(WidgetInput, PressReachesTheFrontMostWidget)
{
    Tap(overlap);
    Tap(backOnly);
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back"}));
}

TEST_F(WidgetInput, MovingToTheFrontChangesWhoGetsThePress)
{
    // The last sibling is drawn last, and presses are offered from the top down.
    back->transform()->SetAsLastSibling();
    Tap(overlap);
    EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));
}

TEST_F(WidgetInput, WhatStopsAPressOrLetsItThrough)
{
    struct Case {
        const char* what;
        std::function<void(Button* front)> setup;
        std::vector<std::string> expected;
    };
    // An empty list means the press was swallowed, "back" that it went through, "front" that the
    // button still works. Note the difference between interactable, which stops the click but
    // keeps blocking, and blocksRaycasts, which opens the way to what lies behind.
    const Case cases[] = {
        {"a widget that is not pressable swallows the press", [](Button* f) { f->interactable = false; }, {}},
        {"a group that is not interactable disables the widget but still blocks",
         [](Button* f) { f->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, {}},
        {"a group that does not block raycasts lets the press through",
         [](Button* f) { f->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, {"back"}},
        {"a graphic that catches no presses lets it through", [](Button* f) { f->GetComponent<Image>()->raycastTarget = false; }, {"back"}},
        {"a hidden widget lets it through", [](Button* f) { f->gameObject()->SetActive(false); }, {"back"}},
        {"a disabled widget component leaves its image blocking", [](Button* f) { f->SetEnabled(false); }, {}},
        {"a fully transparent group still takes presses", [](Button* f) { f->gameObject()->AddComponent<CanvasGroup>()->alpha = 0; }, {"front"}},
    };
    for (const auto& c : cases) {
        // Each case starts with fresh buttons, since the setups leave changed flags and added
        // groups behind. The old pair goes first, so that MakeButton's lookup by name finds the
        // new one.
        app.world().DestroyImmediate(back->gameObject());
        app.world().DestroyImmediate(front->gameObject());
        back = MakeButton("back", {-40, 0});
        front = MakeButton("front", {40, 0});
        clicks.clear();
        c.setup(front);
        Tap(overlap);
        EXPECT_EQ(clicks, c.expected) << c.what;
    }
}

TEST_F(WidgetInput, ClickNeedsPressAndReleaseOverTheSameWidget)
{
    app.pointer().Press(overlap);
    app.Step();
    EXPECT_TRUE(front->IsPressed());
    // y = 300 is clear of both buttons, which reach only from -50 to 50. Leaving the widget ends
    // the pressed look while the finger is still down.
    app.pointer().MoveTo(Px({0, 300}));
    app.Step();
    EXPECT_FALSE(front->IsPressed());
    app.pointer().Release(Px({0, 300}));
    app.Step();
    // Pressed on one and released on the other: neither.
    app.pointer().Press(overlap);
    app.Step();
    // The pointer jumps from front to back without a move in between; back gets no click because
    // the press did not start there.
    app.pointer().Release(backOnly);
    app.Step();
    EXPECT_TRUE(clicks.empty());
    // A quick tap (press and release within one frame) clicks.
    app.pointer().Press(overlap);
    // No Step in between: the frame must handle both events, not just see that the pointer is up
    // at the end.
    app.pointer().Release(overlap);
    app.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

TEST_F(WidgetInput, PressedLookTintsTheImageWithoutChangingItsColour)
{
    auto* image = front->GetComponent<Image>();
    image->color = Color::green();
    app.pointer().Press(overlap);
    app.Step();
    Quad2D q = LastQuad();
    // The tint multiplies the image colour: green 1 becomes pressedColor.g, while red stays 0
    // whatever the tint. front is the topmost sibling, so the last quad is its image.
    EXPECT_FLOAT_EQ(q.color.g, front->pressedColor.g);
    EXPECT_FLOAT_EQ(q.color.r, 0.f);
    EXPECT_EQ(image->color, Color::green());
    app.pointer().Release(overlap);
    app.Step();
    EXPECT_FLOAT_EQ(LastQuad().color.g, 1.f);
    front->interactable = false;
    app.Step();
    EXPECT_FLOAT_EQ(LastQuad().color.a, front->disabledColor.a);
}

TEST_F(WidgetInput, ListenersRunInOrderAndRemoveAllClearsThem)
{
    int extra = 0;
    front->onClick.Add([&] { ++extra; });
    front->onClick.Add([&] { ++extra; });
    Tap(overlap);
    EXPECT_EQ(extra, 2);
    EXPECT_EQ(clicks.size(), 1u);
    // This also removes the listener added by MakeButton, which is why clicks stays at 1 after the
    // second tap.
    front->onClick.RemoveAll();
    Tap(overlap);
    EXPECT_EQ(extra, 2);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(WidgetInput, AuthoredCallsRunBeforeListeners)
{
    auto* panel = GameObject::Create("panel");
    ActionCall hide;
    hide.target = panel;
    hide.component = "GameObject";
    hide.method = "SetActive";
    hide.boolArg = false;
    front->onClickCalls.push_back(hide);
    // Reads the panel at the moment the listener runs, so "panel hidden" proves that the authored
    // call came first.
    front->onClick.Add([&] { clicks.push_back(panel->activeSelf() ? "panel shown" : "panel hidden"); });
    // A call with an unknown method only logs a warning; the listeners after it still run.
    ActionCall unknown = hide;
    unknown.method = "Explode";
    front->onClickCalls.push_back(unknown);
    Tap(overlap);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "panel hidden"}));
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "Unknown action GameObject.Explode"));
}

TEST_F(WidgetInput, TogglesFlipAndHideTheirMark)
{
    auto* go = Box("toggle", {0, 300}, {80, 80});
    go->AddComponent<Image>();
    auto* toggle = go->AddComponent<Toggle>();
    auto* mark = ImageBox("mark", {0, 0}, {40, 40}, go->transform());
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    Tap(Px({0, 300}));
    Tap(Px({0, 300}));
    // The toggle starts switched on, so the first tap reports false.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // Taken after the second tap, when the toggle is on again and its mark is drawn.
    size_t quadsWhileOn = Quads().size();
    toggle->SetIsOn(false);
    app.Step();
    EXPECT_EQ(Quads().size(), quadsWhileOn - 1); // the mark is not drawn
    toggle->SetIsOn(false); // unchanged: no notification
    // Two taps and the first SetIsOn(false) make three.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetInput, SliderShowsItsValueAsAFillAndFollowsDrags)
{
    auto* go = Box("slider", {0, -300}, {400, 40});
    go->AddComponent<Image>();
    auto* slider = go->AddComponent<Slider>();
    auto* area = GameObject::Create("area", go->transform());
    SetRect(area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* fill = GameObject::Create("fill", area->transform());
    // Anchors from 0 to 1 with zero size make the fill cover its whole area; the slider then
    // narrows it to match the value.
    auto* fillRect = SetRect(fill, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->AddComponent<Image>();
    slider->fillRect = fillRect;
    slider->value = 0.25f;
    app.Step();
    // A quarter of 400 units is 100 units, or 75 pixels.
    EXPECT_NEAR(fillRect->GetScreenRect().width, 100 * 0.75f, 0.01f);

    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
    // The slider spans x from -200 to 200, so 100 is 300 of 400 units along: 0.75. The move to 300
    // goes past the right end and is held at 1.
    app.pointer().Press(Px({100, -300}));
    app.Step();
    app.pointer().MoveTo(Px({300, -300}));
    app.Step();
    app.pointer().Release();
    app.Step();
    // The release leaves the value alone and so adds no third notification.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(seen[1], 1.f);
    slider->SetValue(7.f);
    EXPECT_FLOAT_EQ(slider->value, 1.f);
}

TEST_F(WidgetInput, LabelsOnAButtonPassThePressToIt)
{
    // The label covers the whole button and catches presses itself, so the click has to travel
    // from the label up to its parent.
    auto* label = Box("label", {0, 0}, {200, 100}, front->transform())->AddComponent<Text>();
    label->text = "观看";
    label->raycastTarget = true;
    Tap(overlap);
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
    EXPECT_TRUE(UISystem::PressStartedOverUI());
}
