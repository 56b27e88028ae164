/*
 * Steps a frame and checks the quads that the canvases produce: their alpha, order, pixel
 * rectangle and texture area. Quads() lists them in drawing order, so tests pick a quad by index
 * or recognise it by its colour.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

class Drawing : public UiFixture {};

TEST_F(Drawing, GroupAlphasMultiplyDownTheTree)
{
    auto* outer = Box("outer", {0, 0}, {400, 400});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = Box("inner", {0, 0}, {200, 200}, outer->transform());
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* image = ImageBox("image", {0, 0}, {100, 100}, inner->transform());
    image->color = Color(1, 1, 1, 0.8f);
    auto* beside = ImageBox("beside", {0, 0}, {100, 100}, outer->transform());
    app.Step();
    ASSERT_EQ(Quads().size(), 2u);
    // 0.5 * 0.5 * 0.8: both groups and the image's own alpha. The image beside it lies under the
    // outer group only, hence 0.5.
    EXPECT_FLOAT_EQ(Quads()[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(Quads()[1].color.a, 0.5f);
    // AlphaAt covers the groups alone, so the image's 0.8 is not in it.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(image->gameObject()), 0.25f);
    // A disabled group no longer counts.
    inner->GetComponent<CanvasGroup>()->SetEnabled(false);
    app.Step();
    EXPECT_FLOAT_EQ(Quads()[0].color.a, 0.4f);
    (void)beside;
}

TEST_F(Drawing, OrderFollowsSiblingsAndRootCanvasSorting)
{
    auto* a = ImageBox("a", {0, 0}, {10, 10});
    auto* b = ImageBox("b", {0, 0}, {10, 10});
    auto* aChild = ImageBox("aChild", {0, 0}, {10, 10}, a->transform());
    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    auto* top = ImageBox("top", {0, 0}, {10, 10}, overlay->transform());
    // Puts this canvas above the overlay's 10, so the overlay is drawn first although it was
    // created later.
    canvas->sortingOrder = 20;
    a->color = Color(1, 0, 0);
    aChild->color = Color(0, 1, 0);
    b->color = Color(0, 0, 1);
    top->color = Color(1, 1, 0);
    // Colours stand in for identity here, so the four images need distinct ones.
    auto order = [&] {
        app.Step();
        std::vector<Color> colors;
        for (auto& q : Quads()) colors.push_back(q.color);
        return colors;
    };
    EXPECT_EQ(order(), (std::vector<Color>{top->color, a->color, aChild->color, b->color}));
    // The child moves along with its parent and is still drawn right after it.
    a->transform()->SetAsLastSibling();
    canvas->sortingOrder = 0;
    EXPECT_EQ(order(), (std::vector<Color>{b->color, a->color, aChild->color, top->color}));
}

TEST_F(Drawing, QuadsArePixelsFromTheBottomLeft)
{
    auto* go = GameObject::Create("corner", canvasObject->transform());
    // Anchors and pivot at the lower left put the 100x40 box exactly in the canvas corner.
    SetRect(go, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 40});
    auto* image = go->AddComponent<Image>();
    image->imageType = ImageType::Filled;
    image->fillAmount = 0.25f;
    app.Step();
    ASSERT_EQ(Quads().size(), 1u);
    const Quad2D& q = Quads()[0];
    EXPECT_FLOAT_EQ(q.rect.x, 0.f);
    EXPECT_FLOAT_EQ(q.rect.y, 0.f);
    EXPECT_FLOAT_EQ(q.rect.width, 25 * 0.75f);
    EXPECT_FLOAT_EQ(q.rect.height, 30.f);
    // The texture area shrinks by the same quarter as the width, so the picture is cut off, not
    // squeezed.
    EXPECT_FLOAT_EQ(q.uv.width, 0.25f);
    // Outside any canvas nothing is drawn, but the rectangle still has its size.
    go->transform()->SetParent(nullptr);
    app.Step();
    EXPECT_TRUE(Quads().empty());
    EXPECT_FLOAT_EQ(go->GetComponent<RectTransform>()->rect().width, 100.f);
}
