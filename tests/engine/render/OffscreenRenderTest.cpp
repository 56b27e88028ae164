// Real frames through SDL's offscreen driver and the GLES3 back-end, read back pixel by pixel.
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowLine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRibbon.h"
#include "engine/render/backend/GlesRenderBackend.h"
#include "engine/render/backend/SdlGlWindow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr int W = 96, H = 128;

struct Pixel {
    int r, g, b;
};

class Offscreen : public ::testing::Test {
protected:
    // The order matters: the back-end needs the GL context that the window brings, so the window
    // is made first. The render system takes ownership of the back-end, while the world gets only
    // a raw pointer, so the fixture stays the owner of the renderer. A skip or a failed assertion
    // returns early and leaves renderer null.
    void SetUp() override
    {
        World::Reset();
        Screen::width = W;
        Screen::height = H;
        std::string error;
        window = SdlGlWindow::Create(SdlGlWindow::Kind::Offscreen, W, H, "test", error);
        if (!window) GTEST_SKIP() << "no OpenGL ES context can be created here: " << error;
        auto gles = GlesRenderBackend::Create(error);
        ASSERT_TRUE(gles) << error;
        renderer = std::make_unique<RenderSystem>(std::move(gles));
        World::Get().AddSystem(renderer.get());
    }
    // Runs after a skipped SetUp too, hence the null check. The world knows the renderer only by
    // raw pointer, so it is taken off the world before it is destroyed, and it is destroyed before
    // the window in whose GL context its back-end was made.
    void TearDown() override
    {
        if (renderer) World::Get().RemoveSystem(renderer.get());
        World::Reset();
        renderer.reset();
        window.reset();
    }

    // The rotation is left alone, so the camera looks along +z. That is why the tests place it at
    // z = -5, and why a larger z means farther away.
    Camera* MakeCamera(Vector3 pos, Color background)
    {
        GameObject* go = GameObject::Create("Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(pos);
        Camera* c = go->AddComponent<Camera>();
        c->backgroundColor = background;
        return c;
    }
    // The size goes into the mesh and not into the transform's scale, and pos is the box's centre.
    // A box of depth 1 at z = 0 therefore turns its front face to the camera at z = -0.5.
    MeshRenderer* MakeBox(Vector3 pos, Vector3 size, MaterialPtr mat)
    {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->mesh = Primitives::CreateBox(size);
        auto* r = go->AddComponent<MeshRenderer>();
        r->materials = {std::move(mat)};
        return r;
    }
    // Draws one frame and reads pixel (x, y), origin bottom-left.
    void Draw()
    {
        // The fixed step makes anything that depends on time repeatable: 30 calls are half a
        // second. The assertions below end only this helper, not the test that called it, and
        // pixels holds the latest frame only, so a test that compares frames keeps its own Pixel
        // copies.
        World::Get().Frame(1.f / 60.f);
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(w, h, pixels));
        ASSERT_EQ(w, W);
        ASSERT_EQ(h, H);
    }
    Pixel At(int x, int y) const
    {
        // The rows are stored from the top with four bytes a pixel, so y is turned over. At(0, 0)
        // starts at (127 * 96 + 0) * 4 = 48768, the first byte of the last row in a buffer of
        // 49152 bytes. Neither coordinate is checked, so callers must stay within 0..95 and
        // 0..127.
        size_t i = (size_t(H - 1 - y) * W + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Rounds to the nearest step instead of cutting off: 0.56 * 255 = 142.8 gives 143. Values
    // outside 0..1 are clamped first.
    static int Byte(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

    std::unique_ptr<SdlGlWindow> window;
    std::unique_ptr<RenderSystem> renderer;
    std::vector<uint8_t> pixels;
};

// A failure is reported at a line inside this function, so the what text is the only thing that
// tells which check of a test it came from. The three channels are tested separately, and one that
// is off does not hide the others.
void ExpectPixel(Pixel p, int r, int g, int b, int tolerance, const char* what)
{
    EXPECT_NEAR(p.r, r, tolerance) << what;
    EXPECT_NEAR(p.g, g, tolerance) << what;
    EXPECT_NEAR(p.b, b, tolerance) << what;
}

TEST_F(Offscreen, EmptyPixelsShowTheCameraBackground)
{
    MakeCamera({0, 0, -5}, Color(0.2f, 0.4f, 0.6f));
    Draw();
    // Two opposite corners and the centre. The expected bytes are the background times 255: 0.2
    // gives 51, 0.4 gives 102 and 0.6 gives 153.
    for (auto [x, y] : {std::pair{0, 0}, {W - 1, H - 1}, {W / 2, H / 2}}) ExpectPixel(At(x, y), 51, 102, 153, 1, "background");
}

struct LitCase {
    const char* name;
    Vector3 lightEuler;  // the light travels along its forward axis
    float expectedFactor; // albedo multiplied by ambient + light * cos(angle)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LitCase& c, std::ostream* os) { *os << c.name; }

class LitFace : public Offscreen, public ::testing::WithParamInterface<LitCase> {};

// A face looking at the camera: ambient 0.2 plus a white light of intensity 0.5 times the cosine
// of its angle to the face normal.
TEST_P(LitFace, ShadesByAmbientPlusLightOnTheNormal)
{
    if (!renderer) return;
    const LitCase& c = GetParam();
    MakeCamera({0, 0, -5}, Color::black());
    GameObject* sun = GameObject::Create("Sun");
    // The visible face looks towards -z and an unturned light travels along +z, so the yaw is the
    // angle between the light and the face. At 60 degrees the cosine is 0.5, at 90 it is 0, and at
    // 180 it is negative and has to count as 0, leaving the ambient alone.
    sun->transform()->SetEulerAngles(c.lightEuler);
    Light* light = sun->AddComponent<Light>();
    light->color = Color::white();
    light->intensity = 0.5f;
    // Sky and ground get the same colour, so the ambient part does not depend on which way a face
    // looks.
    light->ambientSkyColor = light->ambientGroundColor = Color(0.2f, 0.2f, 0.2f);
    auto mat = std::make_shared<Material>();
    mat->color = Color(0.8f, 0.4f, 0.2f);
    // The expected factor has no term for a highlight, so the material must not add one.
    mat->smoothness = 0;
    MakeBox({0, 0, 0}, {3, 3, 1}, mat);
    Draw();
    // For head_on the factor is 0.7, so red is 0.8 * 0.7 = 0.56, or 143 as a byte, green 0.28, or
    // 71, and blue 0.14, or 36.
    float k = c.expectedFactor;
    ExpectPixel(At(W / 2, H / 2), Byte(0.8f * k), Byte(0.4f * k), Byte(0.2f * k), 2, c.name);
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Lights, LitFace,
                         ::testing::Values(LitCase{"head_on", {0, 0, 0}, 0.2f + 0.5f},
                                           LitCase{"sixty_degrees", {0, 60, 0}, 0.2f + 0.5f * 0.5f},
                                           LitCase{"grazing", {0, 90, 0}, 0.2f},
                                           LitCase{"from_behind", {0, 180, 0}, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Offscreen, UnlitMaterialShowsItsColourAndNearerHidesFarther)
{
    MakeCamera({0, 0, -5}, Color::black());
    auto far = std::make_shared<Material>();
    far->color = Color(0, 1, 0);
    far->lit = false;
    auto near = std::make_shared<Material>();
    near->color = Color(1, 0, 1);
    near->lit = false;
    MakeBox({0, 0, 2}, {4, 4, 1}, far);
    MakeBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, near); // made last, drawn over by depth only
    Draw();
    ExpectPixel(At(W / 2, H / 2), 255, 0, 255, 1, "near box in front");
    // The near box is 0.5 wide and the far one 4, so 20 pixels to the right the view has left the
    // first and still meets the second.
    ExpectPixel(At(W / 2 + 20, H / 2), 0, 255, 0, 1, "far box around it");
}

TEST_F(Offscreen, OverlayQuadsLandOnTheirPixelsInOrder)
{
    MakeCamera({0, 0, -5}, Color::black());
    // The rectangles are x, y, width, height from the lower-left corner, and the far edge is
    // exclusive: red covers x 10..39 and y 20..59, blue x 30..49 and y 40..59. The checks sit on
    // both sides of these borders, so a shift of one pixel fails.
    DrawList2D::Current().Add({Rect(10, 20, 30, 40), Color(1, 0, 0, 1), nullptr});
    // Added second, so it is blended over the red: half of 255 stays red and half becomes blue,
    // about 128 each. In the other order the opaque red would cover it.
    DrawList2D::Current().Add({Rect(30, 40, 20, 20), Color(0, 0, 1, 0.5f), nullptr});
    Draw();
    ExpectPixel(At(10, 20), 255, 0, 0, 1, "lower-left pixel of the quad");
    ExpectPixel(At(39, 59), 128, 0, 128, 2, "upper-right pixel: half blue over red");
    ExpectPixel(At(9, 20), 0, 0, 0, 1, "left of the quad");
    ExpectPixel(At(10, 19), 0, 0, 0, 1, "below the quad");
    ExpectPixel(At(20, 59), 255, 0, 0, 1, "top row of the red quad");
    ExpectPixel(At(20, 60), 0, 0, 0, 1, "above the red quad");
    ExpectPixel(At(45, 55), 0, 0, 128, 2, "blue alone over black");
}

TEST_F(Offscreen, OverlayTexturesKeepTheirTopRowAtTheTop)
{
    MakeCamera({0, 0, -5}, Color::black());
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 2;
    // Without filtering the four texels stay flat blocks, 20 by 20 pixels each on the 40 by 40
    // quad, so the probes read pure colours.
    tex->linearFilter = false;
    // Rows from the top: red, green / blue, white.
    tex->pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    DrawList2D::Current().Add({Rect(20, 20, 40, 40), Color::white(), tex});
    Draw();
    ExpectPixel(At(25, 55), 255, 0, 0, 1, "top left");
    ExpectPixel(At(55, 55), 0, 255, 0, 1, "top right");
    ExpectPixel(At(25, 25), 0, 0, 255, 1, "bottom left");
    ExpectPixel(At(55, 25), 255, 255, 255, 1, "bottom right");
}

// A textured box face seen from the front reads the right way round: the image's top-left
// corner at the face's top-left.
TEST_F(Offscreen, MeshTexturesAreNeitherMirroredNorFlipped)
{
    MakeCamera({0, 0, -5}, Color::black());
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 2;
    tex->linearFilter = false;
    tex->pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto mat = std::make_shared<Material>();
    mat->texture = tex;
    mat->lit = false;
    MakeBox({0, 0, 0}, {2, 2, 2}, mat);
    Draw();
    // One probe in each quarter of the face. A mirrored image would swap red with green here, and
    // a flipped one red with blue.
    ExpectPixel(At(W / 2 - 10, H / 2 + 10), 255, 0, 0, 1, "top left");
    ExpectPixel(At(W / 2 + 10, H / 2 + 10), 0, 255, 0, 1, "top right");
    ExpectPixel(At(W / 2 - 10, H / 2 - 10), 0, 0, 255, 1, "bottom left");
    ExpectPixel(At(W / 2 + 10, H / 2 - 10), 255, 255, 255, 1, "bottom right");
}

TEST_F(Offscreen, GlowLineBrightensAlongItsLengthOnly)
{
    MakeCamera({0, 0, -5}, Color(0.1f, 0.1f, 0.1f));
    GameObject* go = GameObject::Create("Line");
    auto* line = go->AddComponent<GlowLine>();
    line->SetPositions({-1, 0, 0}, {1, 0, 0});
    line->width = 0.4f;
    line->glowFactor = 0.6f;
    line->color = Color(0.2f, 0.6f, 1.f);
    Draw();
    Pixel centre = At(W / 2, H / 2);
    EXPECT_GT(centre.b, 200) << "the core is bright";
    EXPECT_GT(centre.b, centre.r) << "and keeps its colour";
    Pixel halo = At(W / 2, H / 2 + 3);
    // The background is 0.1 * 255, about 26, so a value above 32 cannot be the background within
    // its tolerance and must hold light from the line.
    EXPECT_GT(halo.b, 32) << "the halo adds light beside the core";
    EXPECT_LT(halo.b, centre.b);
    ExpectPixel(At(W / 2, H / 2 + 30), 26, 26, 26, 1, "far from the line");
    ExpectPixel(At(4, H / 2), 26, 26, 26, 1, "past its end");
}

// On a bright ground an added orange line washes out to near white; a blended one keeps its
// colour, core and halo alike.
TEST_F(Offscreen, ABlendedGlowLineKeepsItsColourOnABrightGround)
{
    MakeCamera({0, 0, -5}, Color(0.96f, 0.91f, 0.72f)); // the sand road's colour
    GameObject* go = GameObject::Create("Line");
    auto* line = go->AddComponent<GlowLine>();
    line->SetPositions({-1, 0, 0}, {1, 0, 0});
    line->width = 0.4f;
    line->glowFactor = 0.6f;
    line->color = Color(1.f, 0.45f, 0.f, 0.95f);
    Draw();
    Pixel added = At(W / 2, H / 2);
    // The first frame uses the line's default, which adds. The ground's blue is 0.72 * 255, about
    // 184, and the line's own blue is 0, so adding cannot pull it down, whereas blending does.
    // That makes blue the channel that tells the two modes apart.
    EXPECT_GT(added.b, 170) << "added light washes out";
    line->additive = false;
    Draw();
    Pixel core = At(W / 2, H / 2);
    EXPECT_GT(core.r, 220);
    EXPECT_LT(core.g, 150);
    EXPECT_LT(core.b, 60) << "the core is orange, not white";
    Pixel halo = At(W / 2, H / 2 + 2);
    // The limit lies below the ground's 184 by more than the tolerance used for the ground, so the
    // halo must really have taken blue away.
    EXPECT_LT(halo.b, 175) << "beside the core the ground is tinted towards orange";
    ExpectPixel(At(W / 2, H / 2 + 30), 245, 232, 184, 2, "the ground beside it");
}

TEST_F(Offscreen, OverlayColourTintsByItsAlphaAndRenderOffsetMovesOnlyThePicture)
{
    MakeCamera({0, 0, -5}, Color::black());
    auto mat = std::make_shared<Material>();
    mat->color = Color(1, 0, 0);
    mat->lit = false;
    MeshRenderer* box = MakeBox({0, 0, 0}, {1, 1, 1}, mat);
    // The overlay's alpha is the share of its colour: red is already full, and green and blue go
    // half the way from 0 to 1, which gives 128.
    box->overlayColor = Color(1, 1, 1, 0.5f);
    Draw();
    ExpectPixel(At(W / 2, H / 2), 255, 128, 128, 2, "half-way to white");

    // Alpha 0 switches the tint off, so the checks after this see plain red again.
    box->overlayColor = Color(1, 1, 1, 0);
    // One unit to the right in the picture; the transform stays where it was.
    box->SetRenderOffset({1, 0, 0}, Quaternion::identity(), Vector3::one());
    Draw();
    EXPECT_EQ(box->transform()->GetPosition(), Vector3(0, 0, 0));
    ExpectPixel(At(W / 2, H / 2), 0, 0, 0, 1, "moved away from the centre");
    // The box is one unit wide and now spans x from 0.5 to 1.5, which leaves the centre empty and
    // covers this pixel.
    Pixel right = At(W / 2 + 18, H / 2);
    EXPECT_GT(right.r, 200) << "drawn at the offset";
    box->ClearRenderOffset();
    Draw();
    ExpectPixel(At(W / 2, H / 2), 255, 0, 0, 1, "back in place");
}

TEST_F(Offscreen, BlobShadowDarkensTheGroundUnderTheObjectAndFadesWithHeight)
{
    Camera* cam = MakeCamera({0, 4, 0}, Color::black());
    cam->transform()->SetEulerAngles({90, 0, 0}); // looking straight down
    auto ground = std::make_shared<Material>();
    ground->color = Color(1, 1, 1);
    ground->lit = false;
    // The centre is half a unit down and the height is 1, so the top of the ground lies at y = 0.
    MakeBox({0, -0.5f, 0}, {20, 1, 20}, ground);
    // The figure has no mesh, so the centre pixel shows only the ground and the shadow on it.
    GameObject* figure = GameObject::Create("Figure");
    auto* blob = figure->AddComponent<BlobShadow>();
    blob->radius = 1.f;
    blob->opacity = 0.6f;
    blob->fadeHeight = 2.f;
    Draw();
    Pixel under = At(W / 2, H / 2);
    EXPECT_LT(under.r, 130) << "dark under the object";
    ExpectPixel(At(4, 4), 255, 255, 255, 1, "the ground beyond the shadow");
    // Still under the fadeHeight of 2, so this looks at a shadow that is partly faded.
    figure->transform()->SetPosition({0, 1.5f, 0});
    Draw();
    Pixel high = At(W / 2, H / 2);
    EXPECT_GT(high.r, under.r + 40) << "fainter when the object is high above the ground";
    figure->transform()->SetPosition({0, -2, 0});
    Draw();
    ExpectPixel(At(W / 2, H / 2), 255, 255, 255, 1, "none below the ground");
}

TEST_F(Offscreen, TrailRibbonFollowsThePathAndFadesBehind)
{
    MakeCamera({0, 0, -5}, Color::black());
    GameObject* go = GameObject::Create("Blade");
    auto* trail = go->AddComponent<TrailRibbon>();
    trail->lifetime = 0.5f;
    trail->startWidth = 0.4f;
    // Both ends have the same width, so the dimmer tail comes from fading and not from a ribbon
    // that narrows.
    trail->endWidth = 0.4f;
    trail->color = Color(0, 1, 0, 1);
    trail->additive = true;
    // From the left edge to the middle over a few frames.
    for (int i = 0; i <= 10; ++i) {
        // Eleven frames from x = -2 to x = 0. The oldest point is then ten steps old, about 0.17 s
        // of its 0.5 s lifetime, so the tail is weaker but still drawn.
        go->transform()->SetPosition({-2.f + 0.2f * float(i), 0, 0});
        Draw();
    }
    Pixel head = At(W / 2 - 2, H / 2);
    Pixel tail = At(W / 2 - 30, H / 2);
    EXPECT_GT(head.g, 120) << "bright near the object";
    EXPECT_GT(tail.g, 5) << "the path behind it is drawn";
    EXPECT_LT(tail.g, head.g) << "and fades with age";
    ExpectPixel(At(W / 2 + 20, H / 2), 0, 0, 0, 1, "nothing ahead of the object");
    ExpectPixel(At(W / 2 - 10, H / 2 + 20), 0, 0, 0, 1, "nothing beside the path");
    // The object now stands still and must add no new points. Forty frames are about 0.67 s,
    // longer than the lifetime of 0.5 s, so the last point has expired too.
    trail->emitting = false;
    for (int i = 0; i < 40; ++i) Draw();
    EXPECT_TRUE(trail->Points().empty()) << "old points are dropped";
    ExpectPixel(At(W / 2 - 10, H / 2), 0, 0, 0, 1, "the trail is gone");
}

TEST_F(Offscreen, SkyGradientRunsFromTheHorizonColourUpToTheTopColour)
{
    Camera* cam = MakeCamera({0, 0, 0}, Color(1, 0, 0));
    // The wide angle brings the top rows well above the horizon and the bottom rows well below it.
    // The camera is level, so the middle row looks at the horizon itself.
    cam->fieldOfView = 90;
    cam->skyGradient = true;
    cam->skyTopColor = Color(0, 0, 1);
    Draw();
    Pixel top = At(W / 2, H - 2), middle = At(W / 2, H / 2), bottom = At(W / 2, 2);
    EXPECT_GT(top.b, top.r) << "bluer towards the top";
    EXPECT_GT(middle.r, 200) << "the horizon colour at eye level";
    EXPECT_GT(bottom.r, 200) << "and below it";
    // The background colour has no blue, so a low value here shows that the gradient does not run
    // downwards as well.
    EXPECT_LT(bottom.b, 60);
}

} // namespace
