/*
 * Loads templates, sprites and font settings from the test asset folder and checks that authored
 * content behaves like widgets built in code. SetUp points the shared Resources root at that
 * folder, and TearDown puts the old root back and empties the cache. TearDown also fails a test
 * for each error left in the log, so a test that provokes one on purpose has to clear the log
 * before it ends.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"

using namespace engine;

class AuthoredUi : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The root is shared state outliving the fixture, so it is kept here for TearDown; the
        // font test also uses it to leave the asset folder early.
        oldRoot = Resources::Root();
        Resources::SetRoot(DARTSLICE_SOURCE_DIR "/tests/engine/ui/assets");
    }
    void TearDown() override
    {
        for (const LogEntry& e : app.log().Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
        Resources::SetRoot(oldRoot);
        // Cleared after the root is back, so that assets cached from the test folder do not carry
        // over into later tests.
        Resources::ClearCache();
    }
    std::string oldRoot;
};

TEST_F(AuthoredUi, TemplateWithRectBlocksLaysOutPressesAndAnimates)
{
    GameObject* wnd = Instantiate("UI/OfferWnd");
    ASSERT_TRUE(wnd);
    Transform* confirm = wnd->transform()->Find("Panel/Confirm");
    ASSERT_TRUE(confirm);
    Rect r = confirm->gameObject()->GetComponent<RectTransform>()->GetScreenRect();
    // The button is 240 units wide and centred on x = 360, so it starts at 240 units, or 180
    // pixels at 0.75 pixels per unit. Its 80-unit height puts its centre at pixel (270, 105),
    // where the tap below lands.
    EXPECT_NEAR(r.x, (360 - 120) * 0.75f, 0.01f);
    EXPECT_NEAR(r.y, 100 * 0.75f, 0.01f);
    EXPECT_NEAR(r.width, 240 * 0.75f, 0.01f);
    EXPECT_EQ(wnd->GetComponent<Canvas>()->sortingOrder, 5);

    // The default state fades the panel in.
    auto* group = wnd->transform()->Find("Panel")->gameObject()->GetComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    // 12 frames are 0.2 s, enough for the authored fade to finish; the fade out further down gets
    // the same time.
    app.Step(12);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    auto* content = wnd->transform()->Find("Panel/Content")->gameObject()->GetComponent<Text>();
    ASSERT_TRUE(content->texture());
    EXPECT_GT(content->texture()->width, 0);

    // The label passes the press to its button, whose authored calls hide the text and fade out.
    Tap({270, 105});
    EXPECT_FALSE(content->gameObject()->activeSelf());
    auto* animator = wnd->transform()->Find("Panel")->gameObject()->GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "UIFadeOut");
    app.Step(12);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    // Alpha 0 alone would still catch presses; the finished fade out has to switch blocking off
    // too.
    EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(AuthoredUi, CopiesKeepRectanglesAndAuthoredCalls)
{
    GameObject* wnd = Instantiate("UI/OfferWnd");
    ASSERT_TRUE(wnd);
    // Copies the live object rather than loading the template a second time, so the authored data
    // must survive a copy of the instance.
    GameObject* copy = Instantiate(wnd);
    ASSERT_TRUE(copy);
    auto* rt = copy->transform()->Find("Panel/Confirm")->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(rt->sizeDelta, Vector2(240, 80));
    // A second RectTransform on the same object would leave two competing rectangles, hence the
    // exact count.
    EXPECT_EQ(copy->transform()->Find("Panel/Confirm")->gameObject()->GetComponents<RectTransform>().size(), 1u);
    auto* button = copy->transform()->Find("Panel/Confirm")->gameObject()->GetComponent<Button>();
    ASSERT_EQ(button->onClickCalls.size(), 2u);
    // The copy's calls point into the copy.
    EXPECT_EQ(button->onClickCalls[0].target.Get(), copy->transform()->Find("Panel/Content")->gameObject());
}

TEST_F(AuthoredUi, SpritesComeFromPngFilesAndShareTheTexture)
{
    auto sprite = Resources::Load<Sprite>("UI/Icons/dot");
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->name, "dot");
    // Loading the same path as a Texture must give the very object the sprite holds, not a second
    // copy of the picture.
    EXPECT_EQ(sprite->texture, Resources::Load<Texture>("UI/Icons/dot"));
    EXPECT_FLOAT_EQ(sprite->rect.width, 4.f);
    EXPECT_FLOAT_EQ(sprite->rect.height, 2.f);

    auto* image = ImageBox("icon", {0, 0}, {10, 10});
    image->sprite = sprite;
    // Takes the size from the sprite's 4x2 rectangle, replacing the 10x10 given above.
    image->SetNativeSize();
    EXPECT_EQ(image->GetComponent<RectTransform>()->sizeDelta, Vector2(4, 2));
    image->imageType = ImageType::Filled;
    image->fillMethod = FillMethod::Vertical;
    image->fillAmount = 0.5f;
    Quad2D q = LastQuad();
    EXPECT_EQ(q.texture, sprite->texture);
    // The lower half of the picture: the bottom row of a texture stored from the top.
    EXPECT_FLOAT_EQ(q.uv.y, 0.5f);
    EXPECT_FLOAT_EQ(q.uv.height, 0.5f);
    // The image is 2 units high and half filled: 1 unit, or 0.75 pixels.
    EXPECT_FLOAT_EQ(q.rect.height, 1 * 0.75f);
    EXPECT_FALSE(Resources::Load<Sprite>("UI/Icons/none"));
    // Discards whatever the failed load above logged, so TearDown does not count it as a failure.
    app.log().Clear();
}

TEST_F(AuthoredUi, DefaultFontComesFromTheSettingsFile)
{
    // Names the same file as builtIn through a detour, so the two strings differ and each
    // comparison shows which source supplied the path.
    const std::string fromFile = "/usr/share/fonts/truetype/wqy/../wqy/wqy-microhei.ttc";
    const std::string builtIn = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    EXPECT_EQ(TextRasterizer::DefaultFontPath(), fromFile);
    // A relative path set from code is resolved against the Resources root, as the next check
    // shows.
    TextRasterizer::SetDefaultFontPath("Fonts/Other.ttf");
    EXPECT_EQ(TextRasterizer::ResolveFontPath(""), DARTSLICE_SOURCE_DIR "/tests/engine/ui/assets/Fonts/Other.ttf");
    TextRasterizer::SetDefaultFontPath("");
    EXPECT_EQ(TextRasterizer::DefaultFontPath(), fromFile);
    // Away from the asset folder its settings file no longer applies. The default follows the root
    // in force at the time of the call and is not fixed at first use.
    Resources::SetRoot(oldRoot);
    EXPECT_EQ(TextRasterizer::DefaultFontPath(), builtIn);
}
