// The second level set plays in a world of its own: its sky, light, ground, hills and scenery
// colours and its name on the HUD; the other modes keep the green road. Real game scene, headless.
#include "tests/support/TestApp.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/ModeLook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace engine;

namespace {

bool Near(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.02f; }
Color Hex(int rgb) { return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, 1.f}; }

TEST(ModeLook, TheSecondSetHasItsOwnSkyGroundSceneryAndName)
{
    struct Case {
        int mode;
        bool ownWorld;
    };
    for (Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.mode);
        Options o;
        o.scene = "Game";
        o.mode = c.mode;
        auto app = std::make_unique<TestApp>(o);
        app->Step();
        auto* look = World::Get().FindObjectOfType<ModeLook>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->applied(), c.ownWorld);
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        EXPECT_TRUE(Near(cam->backgroundColor, c.ownWorld ? Hex(0xF7C9A4) : Hex(0xCDEBF7)));
        // The ground, and every tree of the scenery, in the set's colours.
        GameObject* ground = World::Get().Find("Ground");
        ASSERT_NE(ground, nullptr);
        Color grass = ground->GetComponent<MeshRenderer>()->material()->color;
        EXPECT_TRUE(Near(grass, c.ownWorld ? Hex(0xC7874A) : Hex(0x7CC45A)));
        int blossoms = 0, greens = 0;
        for (MeshRenderer* r : World::Get().FindObjectsOfType<MeshRenderer>())
            for (const MaterialPtr& m : r->materials) {
                blossoms += m && Near(m->color, Hex(0xE889AE));
                greens += m && Near(m->color, Hex(0x4FA84A));
            }
        EXPECT_EQ(blossoms > 0, c.ownWorld);
        EXPECT_EQ(greens > 0, !c.ownWorld);
        ASSERT_EQ(look->shown.size(), 1u);
        GameObject* name = look->shown[0].Get();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->name, "SetName");
        EXPECT_EQ(name->activeInHierarchy(), c.ownWorld);
    }
}

} // namespace
