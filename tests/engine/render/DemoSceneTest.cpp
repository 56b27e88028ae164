// The demo scene run by the application offscreen: real frames, read back and saved.
#include "app/App.h"
#include "app/RenderHost.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

struct Pixel {
    int r, g, b;
};

class DemoScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = TestApp::MakeTempDir();
        Options o;
        o.offscreen = true;
        o.scene = "Demo";
        o.dataDir = dir;
        o.screenshots = {{dir + "/demo.png", 1}};
        app = std::make_unique<App>(o);
        LogCapture log;
        if (!app->Init()) {
            if (log.Contains("Cannot open the offscreen surface")) GTEST_SKIP() << "no OpenGL ES context can be created here";
            FAIL() << "the demo scene did not start";
        }
        app->Step();
        app->Step();
        int w = 0, h = 0;
        ASSERT_TRUE(app->Render()->Renderer()->ReadPixels(w, h, pixels));
        ASSERT_EQ(w, 540);
        ASSERT_EQ(h, 960);
    }
    void TearDown() override
    {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Pixel At(int x, int y) const
    {
        size_t i = (size_t(959 - y) * 540 + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::string dir;
    std::unique_ptr<App> app;
    std::vector<uint8_t> pixels;
};

TEST_F(DemoScene, ShowsSkyLitShapesTextAndSavesTheScreenshot)
{
    // The sky: the camera's background "#A9D8F5" at the top corner.
    Pixel sky = At(5, 955);
    EXPECT_NEAR(sky.r, 0xA9, 2);
    EXPECT_NEAR(sky.g, 0xD8, 2);
    EXPECT_NEAR(sky.b, 0xF5, 2);

    // The teal sphere, found through the camera: lit on the side facing the light (+x, up),
    // darker on the far side, and teal throughout.
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    Vector3 lit = cam->WorldToScreenPoint({1.25f + 0.35f, 0.65f + 0.3f, 0.6f - 0.4f});
    Vector3 dark = cam->WorldToScreenPoint({1.25f - 0.45f, 0.65f - 0.3f, 0.6f - 0.3f});
    Pixel a = At(int(lit.x), int(lit.y)), b = At(int(dark.x), int(dark.y));
    EXPECT_GT(a.g, a.r + 60) << "teal";
    EXPECT_GT(a.b, a.r + 60) << "teal";
    EXPECT_GT(b.g, b.r) << "teal in the shade too";
    EXPECT_GT(a.g, b.g + 40) << "the lit side is brighter";

    // The title "切开一切！" in dark blue "#1F3A5F" across the top band.
    int ink = 0;
    for (int y = 790; y < 880; ++y)
        for (int x = 0; x < 540; ++x) {
            Pixel p = At(x, y);
            if (p.r < 0x40 && p.g < 0x60 && p.b < 0x80) ++ink;
        }
    EXPECT_GT(ink, 1500) << "the title's strokes are drawn";
    EXPECT_LT(ink, 540 * 90 / 2) << "and they are strokes, not a filled band";

    // Frame 1 was saved as a PNG of the whole picture.
    LogCapture quiet;
    TexturePtr shot = ImageFile::Load(dir + "/demo.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
}

} // namespace
