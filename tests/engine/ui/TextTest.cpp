/*
 * Checks how a label's string becomes a texture and how that texture reaches the draw list. Each
 * case puts a label on the fixture's canvas, steps the app so the text is rasterised, then reads
 * the texture's size, pixels and version, or the quads of a fresh fill. The fixture's 540-pixel
 * screen against a 720-unit reference gives 0.75 pixels per unit, and the pixel bounds rest on
 * that ratio.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"

using namespace engine;

namespace {
int OpaquePixels(const Texture& t)
{
    int n = 0;
    // Index 3 in strides of 4 is each pixel's alpha byte; the comparison adds 1 or 0, so faint
    // edge pixels are left out.
    for (size_t i = 3; i < t.pixels.size(); i += 4) n += t.pixels[i] > 128;
    return n;
}
} // namespace

class TextLabel : public UiFixture {
protected:
    Text* Label(const char* s, Vector2 size, int fontSize = 40)
    {
        auto* t = Box("label", {0, 0}, size)->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        t->alignment = TextAnchor::MiddleCenter;
        return t;
    }
};

TEST_F(TextLabel, ChineseOfferIsRasterisedAtItsOnScreenPixelSize)
{
    Text* t = Label("是否观看广告获取500个金币？", {700, 100});
    app.Step();
    ASSERT_TRUE(t->texture());
    const Texture& tex = *t->texture();
    // 40 units at 0.75 pixels per unit: a 30-pixel font, one line of 13 full-width-ish glyphs.
    EXPECT_GE(tex.height, 30);
    EXPECT_LE(tex.height, 45);
    EXPECT_GT(tex.width, 300);
    // 525 is the label's 700 units at 0.75, so the line fits without wrapping.
    EXPECT_LT(tex.width, 525);
    EXPECT_GT(OpaquePixels(tex), 1500);
    // Drawn one texel per pixel, centred, on whole pixels.
    ASSERT_EQ(Quads().size(), 1u);
    const Quad2D& q = Quads()[0];
    EXPECT_EQ(q.texture, t->texture());
    EXPECT_FLOAT_EQ(q.rect.width, float(tex.width));
    EXPECT_FLOAT_EQ(q.rect.height, float(tex.height));
    EXPECT_FLOAT_EQ(q.rect.x, std::round(q.rect.x));
    EXPECT_NEAR(q.rect.x + q.rect.width / 2, 270.f, 1.f);
    EXPECT_TRUE(TextRasterizer::HasGlyph("", 30, U'∞'));
    EXPECT_TRUE(TextRasterizer::HasGlyph("", 30, U'币'));
}

TEST_F(TextLabel, RasterisesAgainOnlyWhenTheTextOrSizeChanges)
{
    Text* t = Label("∞", {200, 100});
    app.Step();
    uint64_t v = t->texture()->Version();
    EXPECT_GT(OpaquePixels(*t->texture()), 20);
    t->color = Color::red();
    app.Step(3);
    // A new colour leaves the version alone: the tint is not part of the rasterised pixels.
    EXPECT_EQ(t->texture()->Version(), v);
    int smallHeight = t->texture()->height;
    Screen::width = 1080;
    Screen::height = 1920;
    app.Step();
    EXPECT_GT(t->texture()->Version(), v);
    // Twice the screen doubles the font from 30 to 60 pixels; the 2 allows for rounding.
    EXPECT_GE(t->texture()->height, smallHeight * 2 - 2);
    v = t->texture()->Version();
    t->text = "12";
    app.Step();
    EXPECT_GT(t->texture()->Version(), v);
}

TEST_F(TextLabel, WrapsToTheRectangleWidthAndKeepsWordsTogether)
{
    struct Case {
        const char* text;
        float width;
        int minLines;
    };
    const Case cases[] = {
        {"是否观看广告获取500个金币？", 200, 3},
        {"alpha beta gamma delta", 160, 2},
        {"one\ntwo\nthree", 700, 3},
    };
    for (const auto& c : cases) {
        Text* t = Label(c.text, {c.width, 600});
        app.Step();
        // 40 units at 0.75, a lower bound for one line: three lines need at least 90 pixels.
        int lineHeight = 30;
        EXPECT_GE(t->texture()->height, lineHeight * c.minLines) << c.text;
        EXPECT_LE(t->texture()->width, int(c.width * 0.75f) + 1) << c.text;
        app.world().DestroyImmediate(t->gameObject());
    }
    // Without wrapping the text keeps one line and may overflow.
    Text* t = Label("alpha beta gamma delta", {160, 600});
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    app.Step();
    // Two lines would need at least 60 pixels, and the rectangle is only 120 pixels wide (160
    // units).
    EXPECT_LT(t->texture()->height, 60);
    EXPECT_GT(t->texture()->width, 160);
}

TEST_F(TextLabel, BadInputNeverBreaksDrawing)
{
    // The bytes ff and fe never occur in UTF-8, and e4 b8 is a three-byte character cut short.
    Text* t = Label("ok \xff\xfe broken \xe4\xb8", {700, 100});
    t->fontSize = 100000;
    app.Step();
    ASSERT_TRUE(t->texture());
    EXPECT_LE(t->texture()->height, 4096);
    // The literals are split because a hex escape would otherwise take the following b as another
    // digit.
    EXPECT_EQ(TextRasterizer::SanitizeUtf8("a\xff" "b"), "a\xEF\xBF\xBD" "b");

    t->font = "/nonexistent/font.ttf";
    t->fontSize = 40;
    app.Step();
    app.Step();
    // Two frames with the bad path give one message, so the failure is not logged every frame.
    EXPECT_EQ(app.log().Count("Cannot open font /nonexistent/font.ttf"), 1);
    EXPECT_TRUE(Quads().empty());
}
