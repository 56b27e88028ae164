// A scroll view: a mask that clips what it holds (drawing and presses) and a drag that moves a
// long text between its top and its end.
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"

#include <functional>

using namespace engine;

class ScrollView : public UiFixture {
protected:
    // A 400x200 view at the canvas centre with a top-anchored content of a long wrapped text.
    void SetUp() override
    {
        UiFixture::SetUp();
        view = ImageBox("View", {0, 0}, {400, 200});
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        GameObject* content = GameObject::Create("Content", view->transform());
        contentRect = SetRect(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
        scroll->content = contentRect;
        GameObject* label = GameObject::Create("Text", content->transform());
        SetRect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        text = label->AddComponent<Text>();
        text->fontSize = 30;
        for (int i = 0; i < 30; ++i) text->text += "第" + std::to_string(i) + "行文字\n";
        app.Step();
    }
    // Drags from the view's centre by `dy` reference units, a few frames long.
    void Drag(float dy)
    {
        Vector2 from = Px({0, 0});
        app.pointer().Press(from);
        app.Step();
        for (int i = 1; i <= 4; ++i) {
            app.pointer().MoveTo({from.x, from.y + dy * 0.75f * float(i) / 4.f});
            app.Step();
        }
        app.pointer().Release();
        app.Step();
    }
    Image* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* contentRect = nullptr;
    Text* text = nullptr;
};

TEST_F(ScrollView, TheContentTakesTheTextsHeightAndDragsStayBetweenTopAndEnd)
{
    float height = text->GetPreferredSize(400).y;
    EXPECT_NEAR(contentRect->rect().height, height, 0.5f);
    EXPECT_NEAR(scroll->ScrollRange(), height - 200, 0.5f);
    const struct {
        float drag;     // reference units, up is positive
        float position; // normalised: 0 top, 1 end
    } steps[] = {{100, 100 / (height - 200)}, {-300, 0}, {5000, 1}, {-40, 1 - 40 / (height - 200)}};
    for (const auto& s : steps) {
        Drag(s.drag);
        EXPECT_NEAR(scroll->NormalizedPosition(), s.position, 0.01f) << s.drag;
    }
}

TEST_F(ScrollView, TheTextIsMeasuredOncePerChangeOfTextOrWidth)
{
    struct Step {
        const char* change;
        std::function<void()> apply;
        // Laid out again in the frames after the change: once measured for the scroll view and
        // once drawn into the label's image, or not at all.
        uint64_t layouts;
    };
    const Step steps[] = {
        {"nothing", [] {}, 0},
        {"the text", [&] { text->text += "再一行"; }, 2},
        {"the colour", [&] { text->color = Color::red(); }, 0},
        {"the view's width", [&] { contentRect->sizeDelta.x = -100; }, 2},
        {"the screen's size", [] { Screen::width = 1080, Screen::height = 1920; }, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.change);
        uint64_t before = TextRasterizer::LayoutCount();
        s.apply();
        app.Step(10);
        EXPECT_EQ(TextRasterizer::LayoutCount() - before, s.layouts);
    }
    EXPECT_NEAR(contentRect->rect().height, text->GetPreferredSize(contentRect->rect().width).y, 0.5f);
}

TEST_F(ScrollView, ATextShorterThanTheViewDoesNotMove)
{
    text->text = "一行";
    app.Step();
    EXPECT_FLOAT_EQ(scroll->ScrollRange(), 0.f);
    Drag(200);
    EXPECT_FLOAT_EQ(contentRect->anchoredPosition.y, 0.f);
}

TEST_F(ScrollView, TheMaskClipsDrawingAndPresses)
{
    // A button across the view's lower edge (100 units below its centre), an image wholly below it.
    auto* half = ImageBox("Half", {0, -100}, {200, 100}, view->transform())->gameObject()->AddComponent<Button>();
    ImageBox("Below", {0, -260}, {200, 100}, view->transform());
    app.Step();
    Rect viewPx = view->GetComponent<RectTransform>()->GetScreenRect();
    size_t drawn = 0;
    for (const Quad2D& q : Quads()) {
        ++drawn;
        EXPECT_GE(q.rect.y, viewPx.y - 0.01f);
        EXPECT_LE(q.rect.y + q.rect.height, viewPx.y + viewPx.height + 0.01f);
    }
    EXPECT_GE(drawn, 2u) << "the view and the visible half of the button";
    int clicks = 0;
    half->onClick.Add([&] { ++clicks; });
    float x = Px({0, 0}).x;
    Tap({x, viewPx.y + 5}); // on the visible half
    Tap({x, viewPx.y - 5}); // on the clipped half
    EXPECT_EQ(clicks, 1);
}

TEST(ClipQuads, TheTextureFollowsTheCut)
{
    DrawList2D list;
    list.Add({Rect(0, 0, 100, 100), Color::white(), nullptr, Rect(0, 0, 1, 1)});
    list.Add({Rect(200, 0, 10, 10), Color::white(), nullptr, Rect(0, 0, 1, 1)});
    list.ClipFrom(0, Rect(50, 25, 100, 100));
    ASSERT_EQ(list.Quads().size(), 1u) << "the quad outside is dropped";
    const Quad2D& q = list.Quads()[0];
    EXPECT_FLOAT_EQ(q.rect.x, 50);
    EXPECT_FLOAT_EQ(q.rect.y, 25);
    EXPECT_FLOAT_EQ(q.rect.width, 50);
    EXPECT_FLOAT_EQ(q.rect.height, 75);
    // u runs with x; v from the top: the bottom quarter is cut away.
    EXPECT_FLOAT_EQ(q.uv.x, 0.5f);
    EXPECT_FLOAT_EQ(q.uv.y, 0.f);
    EXPECT_FLOAT_EQ(q.uv.width, 0.5f);
    EXPECT_FLOAT_EQ(q.uv.height, 0.75f);
}
