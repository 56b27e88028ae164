/*
 * Checks how RectTransform and Canvas turn anchors, pivots, offsets and screen sizes into pixel
 * rectangles. Expected values are written in canvas reference units and multiplied by the pixel
 * scale before they are compared. No frame is stepped: each test changes Screen, the canvas or a
 * rectangle and reads the result straight away, so the layout has to be worked out on demand.
 */
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// size is added to the span between the anchors: with equal anchors it is the size itself, with
// stretched ones a negative value leaves a margin.
struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    // Expected rectangle in reference units on each screen (canvas 720x1280 and 720x1560).
    Rect onPhone, onTallPhone;
};

void ExpectRect(const Rect& got, const Rect& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// Turns reference units into pixels. Position scales along with size, as both are measured from
// the lower-left corner of the screen.
Rect Scaled(const Rect& r, float s) { return Rect(r.x * s, r.y * s, r.width * s, r.height * s); }

} // namespace

class Layout : public UiFixture {};

TEST_F(Layout, AnchorsAndPivotsPlaceRectanglesOnTwoScreens)
{
    // The bottom strip: its anchors span 720, and -40 leaves 680; centred on 360 it starts at 20.
    // The stretched case: 1280 - 40 gives height 1240, its pivot is the top left, so the top lies
    // at 1280 - 20 = 1260 and the bottom at 20.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {260, 590, 200, 100}, {260, 730, 200, 100}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {600, 1200, 100, 50}, {600, 1480, 100, 50}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-40, 80}, {20, 40, 680, 80}, {20, 40, 680, 80}},
        {"stretched, pivot off-centre", {0, 0}, {1, 1}, {0, 1}, {10, -20}, {-20, -40}, {10, 20, 700, 1240}, {10, 20, 700, 1520}},
        {"left edge, pivot below", {0, 0.5f}, {0, 0.5f}, {0, 0}, {30, 0}, {60, 60}, {30, 640, 60, 60}, {30, 780, 60, 60}},
    };
    struct Screenful {
        int w, h;
        float pixelsPerUnit;
        bool tall;
    };
    // Width sets the scale: 540 / 720 = 0.75 and 1080 / 720 = 1.5. On the second screen 2340 / 1.5
    // gives the canvas height of 1560.
    const Screenful screens[] = {{540, 960, 0.75f, false}, {1080, 2340, 1.5f, true}};
    for (const auto& c : cases) {
        auto* go = GameObject::Create(c.what, canvasObject->transform());
        SetRect(go, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        // The same object is measured on both screens, so nothing from the first may stick to it.
        for (const auto& s : screens) {
            Screen::width = s.w;
            Screen::height = s.h;
            EXPECT_FLOAT_EQ(canvas->PixelScale(), s.pixelsPerUnit);
            ExpectRect(go->GetComponent<RectTransform>()->GetScreenRect(), Scaled(s.tall ? c.onTallPhone : c.onPhone, s.pixelsPerUnit),
                       c.what);
        }
    }
}

TEST_F(Layout, MatchingHeightOrBothBlendsTheScreenRatios)
{
    Screen::width = 1080;
    Screen::height = 1080;
    canvas->matchWidthOrHeight = 0.f;
    EXPECT_FLOAT_EQ(canvas->PixelScale(), 1.5f);
    canvas->matchWidthOrHeight = 1.f;
    EXPECT_FLOAT_EQ(canvas->PixelScale(), 1080.f / 1280.f);
    canvas->matchWidthOrHeight = 0.5f;
    // The blend is geometric: the root of 1.5 * 0.84375 is 1.125, where a plain average would give
    // about 1.172.
    EXPECT_NEAR(canvas->PixelScale(), std::sqrt(1.5f * 1080.f / 1280.f), 1e-5f);
}

TEST_F(Layout, ExpandKeepsTheWholeReferenceAreaOnScreen)
{
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    canvas->matchWidthOrHeight = 0.5f; // not used by Expand
    struct Case {
        int w, h;
        Vector2 size; // the canvas in reference units
    } cases[] = {
        {540, 960, {720, 1280}},   // the reference shape
        {390, 844, {720, 1558.15f}}, // a tall phone: more room below and above
        {1080, 1080, {1280, 1280}}, // square: more room at the sides
        {960, 540, {2275.56f, 1280}},
    };
    for (const auto& c : cases) {
        Screen::width = c.w;
        Screen::height = c.h;
        // Expand uses the smaller of the two ratios. For 390x844 that is 390 / 720 = 0.5417,
        // giving a height of 844 / 0.5417, about 1558; for 960x540 it is 540 / 1280, giving a
        // width of about 2275.56.
        Vector2 size = canvas->Size();
        EXPECT_NEAR(size.x, c.size.x, 0.1f) << c.w << "x" << c.h;
        EXPECT_NEAR(size.y, c.size.y, 0.1f) << c.w << "x" << c.h;
    }
}

TEST_F(Layout, OffsetsMoveOneCornerAndKeepTheOther)
{
    auto* go = GameObject::Create("panel", canvasObject->transform());
    auto* rt = SetRect(go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Moving one corner while the other stays put changes both the size and the anchored position.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
    // 720 - 10 - 30 = 680 wide and 1280 - 20 - 40 = 1220 high.
    ExpectRect(rt->GetScreenRect(), Scaled(Rect(10, 20, 680, 1220), 0.75f), "both offsets");
    rt->SetOffsetMin({0, 0});
    ExpectRect(rt->GetScreenRect(), Scaled(Rect(0, 0, 690, 1240), 0.75f), "lower-left moved back");
    // rect() is in reference units, so the 0.75 does not appear here.
    EXPECT_FLOAT_EQ(rt->rect().width, 690.f);
    EXPECT_FLOAT_EQ(rt->rect().height, 1240.f);
}

TEST_F(Layout, ScaleActsAboutThePivotAndReachesChildren)
{
    auto* parent = Box("parent", {0, 0}, {200, 100});
    parent->transform()->SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("child", parent->transform());
    SetRect(child, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    // The parent doubles about its centre (360, 640); the child's corner sits 10 units inside the
    // parent's lower-left, which is itself twice as far from the centre.
    ExpectRect(parent->GetComponent<RectTransform>()->GetScreenRect(), Scaled(Rect(160, 540, 400, 200), 0.75f), "parent");
    // The parent's lower-left is now (160, 540). The child's offset of 10 doubles to 20, which
    // gives (180, 560), and its 20-unit sides become 40.
    ExpectRect(child->GetComponent<RectTransform>()->GetScreenRect(), Scaled(Rect(180, 560, 40, 40), 0.75f), "child");
    // The size of the child itself is unscaled.
    EXPECT_FLOAT_EQ(child->GetComponent<RectTransform>()->rect().width, 20.f);
}

TEST_F(Layout, DegenerateCanvasSettingsFallBackToOnePixelPerUnit)
{
    // A zero reference width gives no usable ratio, so the scale becomes 1 instead of a division
    // by zero.
    canvas->referenceResolution = {0, 1280};
    EXPECT_FLOAT_EQ(canvas->PixelScale(), 1.f);
    // Made valid again, so that the checks below depend on scaleFactor alone.
    canvas->referenceResolution = {720, 1280};
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = -3.f;
    // A negative factor is replaced by 1; neither its sign nor its size is used.
    EXPECT_FLOAT_EQ(canvas->PixelScale(), 1.f);
    canvas->scaleFactor = 2.f;
    EXPECT_FLOAT_EQ(canvas->PixelScale(), 2.f);
}
