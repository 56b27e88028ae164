// Batching and culling as the renderer submits them, counted with the null back-end.
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowLine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backend/NullRenderBackend.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds small scenes in the global World, runs whole frames through a RenderSystem and compares
// the counters in LastStats() with totals worked out by hand. SetUp() resets the world, registers
// the renderer as a system and places a main camera; the tests then add objects, call Frame() and
// read the counters or the state the frame left behind. World, Screen and the 2D draw list are
// reached through globals, so the fixture resets the world both before and after a test.
class Batching : public ::testing::Test {
protected:
    void SetUp() override
    {
        World::Reset();
        Screen::width = 540;
        Screen::height = 960;
        renderer = std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>());
        World::Get().AddSystem(renderer.get());
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        // With no rotation the camera looks along +z, so objects near z = 0 are about 30 units in
        // front of it.
        cam->transform()->SetPosition({0, 0, -30});
        camera = cam->AddComponent<Camera>();
    }
    void TearDown() override
    {
        // The world was handed a raw pointer, so the system is unregistered while the unique_ptr
        // still owns it.
        World::Get().RemoveSystem(renderer.get());
        World::Reset();
    }
    MeshRenderer* Add(MeshPtr mesh, MaterialPtr mat, Vector3 pos)
    {
        GameObject* go = GameObject::Create("R");
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        r->materials = {std::move(mat)};
        return r;
    }
    void Frame() { World::Get().Frame(1.f / 60.f); }

    std::unique_ptr<RenderSystem> renderer;
    Camera* camera = nullptr;
};

TEST_F(Batching, IdenticalMeshAndMaterialShareOneDrawCall)
{
    std::vector<MeshPtr> meshes;
    for (int i = 0; i < 50; ++i) meshes.push_back(Primitives::CreateBox({1, 1, 1 + 0.01f * float(i)}));
    auto mat = std::make_shared<Material>();
    // Each mesh is used by 500 / 50 = 10 renderers, which gives 50 batches. The grid runs over x =
    // -10..9 and y = -12..12, and all of it has to count as visible or the instance total drops
    // below 500.
    for (int i = 0; i < 500; ++i) Add(meshes[size_t(i % 50)], mat, {float(i % 20) - 10, float(i / 20) - 12, 0});
    Frame();
    EXPECT_EQ(renderer->LastStats().meshInstances, 500);
    EXPECT_EQ(renderer->LastStats().meshBatches, 50);
    EXPECT_EQ(renderer->LastStats().drawCalls, 50);
}

TEST_F(Batching, MaterialsSubMeshesAndBlendingSplitBatches)
{
    MeshPtr two = Primitives::CreateBox();
    // The copy covers the same geometry; batches are still kept apart by sub-mesh index, as the
    // totals below show.
    two->subMeshes.push_back(two->subMeshes[0]);
    auto red = std::make_shared<Material>(), blue = std::make_shared<Material>(), glass = std::make_shared<Material>();
    glass->renderMode = RenderMode::Transparent;
    Add(two, red, {0, 0, 0});
    Add(two, red, {2, 0, 0});              // same as the first: joins both of its batches
    Add(two, blue, {4, 0, 0})->materials = {blue, red}; // sub-mesh 1 joins red's second batch
    Add(two, glass, {-2, 0, 0});           // blended: one batch per sub-mesh, never merged
    Add(two, glass, {-4, 0, 0});
    Frame();
    // red: sub-mesh 0 and 1; blue: sub-mesh 0; glass: 2 renderers x 2 sub-meshes.
    EXPECT_EQ(renderer->LastStats().meshBatches, 2 + 1 + 4);
    // Five renderers times two sub-meshes. Those with a single material still draw both
    // sub-meshes.
    EXPECT_EQ(renderer->LastStats().meshInstances, 10);
}

TEST_F(Batching, OnlyWhatTheCameraSeesIsSubmitted)
{
    MeshPtr box = Primitives::CreateBox();
    auto mat = std::make_shared<Material>();
    Add(box, mat, {0, 0, 0});
    Add(box, mat, {0, 0, -40});   // behind the camera
    Add(box, mat, {500, 0, 0});   // far to the side
    Add(box, mat, {0, 0, 2000});  // past the far plane
    MeshRenderer* hidden = Add(box, mat, {1, 0, 0});
    hidden->gameObject()->SetActive(false);
    MeshRenderer* other = Add(box, mat, {-1, 0, 0});
    other->gameObject()->layer = 5;
    camera->cullingMask = ~(1 << 5);
    Frame();
    EXPECT_EQ(renderer->LastStats().meshInstances, 1);
    // Only the three boxes outside the view count as culled. The inactive object and the one on
    // masked layer 5 appear in neither counter.
    EXPECT_EQ(renderer->LastStats().culled, 3);
}

TEST_F(Batching, EffectsAndOverlayCountTheirDraws)
{
    GameObject* line = GameObject::Create("Line");
    line->AddComponent<GlowLine>()->SetPositions({-1, 0, 0}, {1, 0, 0});
    GameObject* boom = GameObject::Create("Boom");
    auto* burst = boom->AddComponent<ParticleBurst>();
    burst->count = 10;
    // Matches the line's blending, without which the two effects could not share a draw call.
    burst->additive = true;
    DrawList2D::Current().Add({Rect(0, 0, 10, 10), Color::white(), nullptr});
    DrawList2D::Current().Add({Rect(5, 5, 10, 10), Color::red(), nullptr});
    Frame();
    // The line is one quad of two triangles, 6 vertices, and each of the 10 particles is another:
    // 66 in total.
    EXPECT_EQ(renderer->LastStats().effectVertices, 6 + 10 * 6);
    EXPECT_EQ(renderer->LastStats().quads2D, 2);
    // Line and burst are both additive: one effect draw; two untextured quads: one overlay draw.
    EXPECT_EQ(renderer->LastStats().drawCalls, 2);
    EXPECT_TRUE(DrawList2D::Current().Quads().empty()) << "the overlay is cleared once drawn";
}

TEST_F(Batching, BurstFadesAndRemovesItsObject)
{
    GameObject* boom = GameObject::Create("Boom");
    auto* burst = boom->AddComponent<ParticleBurst>();
    burst->lifetime = 0.5f;
    burst->gravity = 1;
    // The Ref turns false once the object is destroyed, whereas the raw pointers boom and burst
    // must not be used after that.
    Ref<GameObject> alive(boom);
    Frame();
    ASSERT_TRUE(burst->IsAlive());
    EXPECT_EQ(burst->Particles().size(), 40u);
    float y0 = 0;
    for (auto& p : burst->Particles()) y0 += p.velocity.y;
    for (int i = 0; i < 10; ++i) Frame();
    float y1 = 0;
    for (auto& p : burst->Particles()) y1 += p.velocity.y;
    EXPECT_LT(y1, y0) << "gravity pulls the particles down";
    // At most 1 + 10 + 30 = 41 frames, about 0.68 s, which outlasts the 0.5 s lifetime.
    for (int i = 0; i < 30 && alive; ++i) Frame();
    EXPECT_FALSE(alive) << "the burst destroys its object after the last particle";
}

} // namespace
