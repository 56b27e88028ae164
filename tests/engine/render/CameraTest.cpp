#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        World::Reset();
        Screen::width = 540;
        Screen::height = 960;
    }
    void TearDown() override { World::Reset(); }

    Camera* MakeCamera(Vector3 pos, Vector3 euler, const char* tag = "MainCamera")
    {
        GameObject* go = GameObject::Create("Camera");
        go->tag = tag;
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what)
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct Pose {
    Vector3 position;
    Vector3 euler;
};

// Screen -> world -> screen gives back the pixel and depth, for cameras turned every way.
TEST_F(CameraTest, ScreenWorldRoundTrips)
{
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}}, {{1, 5, -10}, {20, 0, 0}}, {{-3, 2, 4}, {-35, 120, 15}}};
    const Vector3 screens[] = {{0, 0, 0.3f}, {270, 480, 10}, {539, 959, 55}, {100.5f, 800.25f, 2}};
    for (const Pose& p : poses) {
        Camera* cam = MakeCamera(p.position, p.euler);
        for (Vector3 s : screens) {
            Vector3 w = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(w), s, 2e-3f * std::max(1.f, s.z), "screen round trip");
            Vector3 v = cam->WorldToViewportPoint(w);
            ExpectNear(cam->ViewportToWorldPoint(v), w, 1e-3f * std::max(1.f, s.z), "viewport round trip");
        }
        World::Get().DestroyImmediate(cam->gameObject());
    }
}

// The centre pixel at depth d lies d units along the view axis; +x in the world is to the right of
// the screen and +y is up (a left-handed world seen by a camera looking along +z).
TEST_F(CameraTest, ScreenAxesFollowTheWorldAxes)
{
    Camera* cam = MakeCamera({0, 1, -10}, {0, 0, 0});
    ExpectNear(cam->ScreenToWorldPoint(270, 480, 10), {0, 1, 0}, 1e-4f, "centre");
    Vector3 right = cam->WorldToScreenPoint({1, 1, 0});
    Vector3 up = cam->WorldToScreenPoint({0, 2, 0});
    EXPECT_GT(right.x, 270.f);
    EXPECT_NEAR(right.y, 480.f, 1e-3f);
    EXPECT_GT(up.y, 480.f);
    EXPECT_NEAR(right.z, 10.f, 1e-4f) << "z is the depth in front of the camera plane";
    // Vertical field of view 60: the top edge at depth d is d * tan(30) above the axis.
    ExpectNear(cam->ScreenToWorldPoint(270, 960, 10), {0, 1 + 10 * std::tan(30 * Deg2Rad), 0}, 1e-3f, "top edge");
    // Depth counts from the camera plane, not along the ray: a corner pixel keeps z = -10 + d.
    EXPECT_NEAR(cam->ScreenToWorldPoint(0, 0, 10).z, 0.f, 1e-4f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneThroughThePixel)
{
    Camera* cam = MakeCamera({2, 3, -4}, {10, -25, 0});
    cam->nearClipPlane = 0.5f;
    for (Vector2 px : {Vector2{270, 480}, Vector2{10, 900}, Vector2{500, 40}}) {
        Ray r = cam->ScreenPointToRay(px);
        Vector3 origin = cam->transform()->InverseTransformPoint(r.origin);
        EXPECT_NEAR(origin.z, 0.5f, 1e-4f) << "origin on the near plane";
        ExpectNear(cam->WorldToScreenPoint(r.GetPoint(37.f)), {px.x, px.y, cam->WorldToScreenPoint(r.GetPoint(37.f)).z}, 2e-3f,
                   "the ray stays on the pixel");
        EXPECT_NEAR(r.direction.Magnitude(), 1.f, 1e-5f);
    }
}

// Conversions follow the screen size (the window may be resized).
TEST_F(CameraTest, ConversionsFollowTheScreenSize)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    Vector3 w = {1, 0.5f, 5};
    Vector3 a = cam->WorldToViewportPoint(w);
    Screen::width = 1080;
    Vector3 b = cam->WorldToViewportPoint(w);
    EXPECT_NEAR(b.y, a.y, 1e-5f) << "the vertical field of view is fixed";
    EXPECT_LT(b.x, a.x) << "a wider screen sees more to the sides";
    ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(1000, 900, 3)), {1000, 900, 3}, 2e-3f, "wide round trip");
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera)
{
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera({}, {}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, {});
    Camera* second = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCameras().size(), 2u) << "the untagged camera and the first one";
    (void)other;
}

} // namespace
