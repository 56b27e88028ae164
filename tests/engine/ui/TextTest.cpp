/*
 * Checks how UI labels become textures and quads: pixel size, repeated rasterising, wrapping, bad
 * input and the limit on text length. A label is built in reference units on the fixture's canvas,
 * app.Step() lets it rasterise, and the test then reads its texture or asks Quads() for what would
 * be drawn. The fixture's 540-pixel screen over a 720-unit reference gives the factor 0.75 behind
 * the pixel bounds. The paragraph test measures through TextRasterizer directly, and the TextLimit
 * test works on plain strings without an app.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextLimit.h"
#include "engine/ui/TextRasterizer.h"

using namespace engine;

namespace {
int OpaquePixels(const Texture& t)
{
    // Starting at byte 3 with a stride of 4 reads just the alpha of four-byte pixels; the
    // threshold leaves out faint antialiased edges.
    int n = 0;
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
    // 525 is the full box width in pixels, 700 * 0.75.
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
    // Colour is no part of the raster, so the version has to survive this change and three more
    // frames.
    t->color = Color::red();
    app.Step(3);
    EXPECT_EQ(t->texture()->Version(), v);
    int smallHeight = t->texture()->height;
    // Doubling the screen width moves the scale from 0.75 to 1.5 and the font from 30 to 60
    // pixels; the 2 subtracted below leaves room for rounding.
    Screen::width = 1080;
    Screen::height = 1920;
    app.Step();
    EXPECT_GT(t->texture()->Version(), v);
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
        int lineHeight = 30;
        EXPECT_GE(t->texture()->height, lineHeight * c.minLines) << c.text;
        // A 200-unit box is 150 pixels wide and a 160-unit one 120; the extra pixel allows for
        // rounding.
        EXPECT_LE(t->texture()->width, int(c.width * 0.75f) + 1) << c.text;
        app.world().DestroyImmediate(t->gameObject());
    }
    // Without wrapping the text keeps one line and may overflow.
    Text* t = Label("alpha beta gamma delta", {160, 600});
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    app.Step();
    // Less than two 30-pixel lines, yet wider than the 120 pixels of the box.
    EXPECT_LT(t->texture()->height, 60);
    EXPECT_GT(t->texture()->width, 160);
}

TEST_F(TextLabel, BadInputNeverBreaksDrawing)
{
    // 0xff and 0xfe never occur in UTF-8, and the string ends two bytes into a three-byte
    // character.
    Text* t = Label("ok \xff\xfe broken \xe4\xb8", {700, 100});
    t->fontSize = 100000;
    app.Step();
    ASSERT_TRUE(t->texture());
    EXPECT_LE(t->texture()->height, 4096);
    // The literal is split because "\xffb" would read the b as another hex digit. One bad byte
    // becomes one U+FFFD, which is EF BF BD.
    EXPECT_EQ(TextRasterizer::SanitizeUtf8("a\xff" "b"), "a\xEF\xBF\xBD" "b");

    t->font = "/nonexistent/font.ttf";
    t->fontSize = 40;
    app.Step();
    // The second frame meets the same missing font again and must not log it again.
    app.Step();
    EXPECT_EQ(app.log().Count("Cannot open font /nonexistent/font.ttf"), 1);
    EXPECT_TRUE(Quads().empty());
}

TEST(TextLimit, CutsAtACharacterBoundaryAndWarnsOnceNamingTheSource)
{
    struct Case {
        std::string text;
        size_t maxBytes;
        std::string kept;
    };
    const std::string han = "汉"; // 3 bytes
    const std::string emoji = "\xF0\x9F\x98\x80"; // 4 bytes
    const Case cases[] = {
        {"abcdef", 4, "abcd"},
        {"abc", 4, "abc"},
        {han + han, 4, han},
        {han + han, 6, han + han},
        {"a" + emoji + "b", 4, "a"},
        {"a" + emoji + "b", 5, "a" + emoji},
        {han, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.maxBytes));
        LogCapture log;
        std::string t = c.text;
        // The limit counts bytes: for "a" + emoji + "b", 4 would end inside the emoji's bytes 2 to
        // 5, so the cut falls back to "a", while 5 keeps the emoji whole.
        bool cut = TextLimit::Cut(t, "the test's field \"x\"", c.maxBytes);
        EXPECT_EQ(t, c.kept);
        EXPECT_EQ(cut, c.kept.size() != c.text.size());
        EXPECT_EQ(log.Count("Text from the test's field \"x\" is cut to"), cut ? 1 : 0);
        EXPECT_EQ(TextRasterizer::SanitizeUtf8(t), t) << "no split character";
    }
}

TEST_F(TextLabel, AnyTextTooLongForAFrameIsCutOnceWithTheLabelNamed)
{
    // A megabyte, whatever put it there: laid out as its first TextLimit::LABEL_BYTES.
    std::string huge;
    while (huge.size() < (1u << 20)) huge += "很长的外来文字 ";
    Text* t = Label("", {700, 1200}, 30);
    t->text = huge;
    app.Step();
    Quads();
    EXPECT_LE(t->text.size(), TextLimit::LABEL_BYTES);
    // The label's own text field is shortened, and what is left must be an unchanged prefix of the
    // input.
    EXPECT_EQ(huge.compare(0, t->text.size(), t->text), 0);
    EXPECT_EQ(TextRasterizer::SanitizeUtf8(t->text), t->text);
    ASSERT_TRUE(t->texture());
    EXPECT_GT(t->texture()->height, 100);
    app.Step(3);
    Quads();
    EXPECT_EQ(app.log().Count("Text from the label /Canvas/label is cut to"), 1);
}

TEST_F(TextLabel, ALongParagraphBreaksAsAShortOneDoes)
{
    // Equal CJK advances: every full line of a paragraph holds as many characters as the first
    // line of a short one, however far into the text it is and however wide the lines are.
    const std::string han = "字";
    for (int wrap : {300, 3000}) {
        SCOPED_TRACE(wrap);
        TextRasterRequest r;
        r.pixelSize = 30;
        r.wrapWidth = wrap;
        // Reuses the one request, replacing just its text, so all heights are measured at the same
        // font size and wrap width.
        auto heightOf = [&](size_t chars) {
            r.text.clear();
            for (size_t i = 0; i < chars; ++i) r.text += han;
            int w = 0, h = 0;
            EXPECT_TRUE(TextRasterizer::Measure(r, w, h));
            EXPECT_LE(w, wrap);
            return h;
        };
        int one = heightOf(1);
        size_t perLine = 1;
        while (heightOf(perLine + 1) == one) ++perLine;
        int step = heightOf(perLine + 1) - one;
        ASSERT_GT(step, 0);
        for (size_t chars : {perLine * 7, perLine * 40 + 3, size_t(4000)}) {
            // Division rounded up: with 10 characters per line, 403 characters give 412 / 10 = 41
            // lines, so the height is the first line plus 40 steps.
            size_t lines = (chars + perLine - 1) / perLine;
            EXPECT_EQ(heightOf(chars), one + int(lines - 1) * step) << chars << " characters";
        }
    }
}
