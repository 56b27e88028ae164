// How a widget answers the finger: it dips while held and springs back when let go, what it holds
// moving with it, while presses keep landing where the widget is laid out.
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCues.h"

using namespace engine;

class PressMotion : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        ImageBox("button", {0, 0}, {400, 200});
        GameObject* go = canvasObject->transform()->Find("button")->gameObject();
        button = go->AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        ImageBox("icon", {100, 0}, {40, 40}, go->transform());
        UiCues::OnCue().Add([this](const std::string& c) { cues.push_back(c); });
    }
    // Drawn width of the button and the icon's centre, in pixels.
    float Width() { return Quads()[0].rect.width; }
    float IconX() { return Quads()[1].rect.center().x; }

    Button* button = nullptr;
    int clicks = 0;
    std::vector<std::string> cues;
    const float restWidth = 400 * 0.75f; // reference units to pixels on a 540-wide screen
};

TEST_F(PressMotion, AHeldButtonDipsAndSpringsBackPastItsSizeWhenLetGo)
{
    EXPECT_FLOAT_EQ(Width(), restWidth);
    app.pointer().Press(Px({0, 0}));
    app.Step(20);
    EXPECT_NEAR(Width(), restWidth * 0.92f, 0.5f) << "held: settled at its press size";
    EXPECT_NEAR(Quads()[0].rect.center().x, 270.f, 1e-3f) << "about its centre";
    // What it holds shrinks towards the same centre.
    EXPECT_NEAR(IconX(), 270.f + 100 * 0.75f * 0.92f, 0.5f);
    EXPECT_EQ(cues, (std::vector<std::string>{"press"})) << "the cue comes as the finger goes down";

    app.pointer().Release(Px({0, 0}));
    float widest = 0;
    int frames = 0;
    for (; frames < 60 && !(frames > 2 && Width() == restWidth); ++frames) {
        app.Step();
        widest = std::max(widest, Width());
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(widest, restWidth * 1.01f) << "it overshoots on the way back";
    EXPECT_LT(widest, restWidth * 1.04f);
    EXPECT_LE(frames, 30) << "and is at rest within half a second";
    EXPECT_FLOAT_EQ(Width(), restWidth);
    EXPECT_FLOAT_EQ(IconX(), 270.f + 100 * 0.75f);
}

TEST_F(PressMotion, APressNearTheEdgeStillClicksThoughTheDrawnButtonIsSmaller)
{
    Vector2 edge = Px({198, 98});
    app.pointer().Press(edge);
    app.Step(15);
    ASSERT_LT(Quads()[0].rect.x + Quads()[0].rect.width, edge.x) << "the drawn button no longer reaches the finger";
    EXPECT_EQ(UISystem::WidgetAt(edge), button);
    app.pointer().Release(edge);
    app.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressMotion, APressMadeByCodeDipsTooAndAStillWidgetStaysStill)
{
    UISystem::Punch(button);
    app.Step();
    EXPECT_LT(Width(), restWidth * 0.99f);
    app.Step(40);
    EXPECT_FLOAT_EQ(Width(), restWidth);

    button->pressScale = 1.f;
    button->pressCue = "";
    app.pointer().Press(Px({0, 0}));
    app.Step(5);
    EXPECT_FLOAT_EQ(Width(), restWidth);
    app.pointer().Release(Px({0, 0}));
    app.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(cues.empty());
}
