// One frame of the GLES3 back-end, offscreen on whatever driver is there (llvmpipe without a
// GPU). BM_FrameSubmission: 500 mesh renderers over 50 distinct meshes under one light with
// shadows, and 200 widgets over them. BM_LevelScene: the game scene as the player sees it in a
// busy moment, its scenery and HUD included: 10 enemies of every kind, 5 blades in flight, 40 cut
// pieces. cpu_ms is the main thread's CPU time to submit the frame (the renderer's Render:
// culling, batching, instance upload and draw calls); draw_calls counts them.
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backend/GlesRenderBackend.h"
#include "engine/render/backend/SdlGlWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include "bench/support/BusyLevel.h"
#include "bench/support/WidgetGrid.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

using namespace engine;

namespace {

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

void BuildScene(bool shadows)
{
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 9, -20});
    cam->transform()->SetEulerAngles({14, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadows = shadows;

    // 50 meshes: boxes, spheres, capsules, cylinders and blades of different proportions.
    std::vector<MeshPtr> meshes;
    for (int i = 0; i < 50; ++i) {
        float k = 0.6f + 0.02f * float(i);
        switch (i % 5) {
        case 0: meshes.push_back(Primitives::CreateBox({k, 1, 1.2f - k * 0.3f})); break;
        case 1: meshes.push_back(Primitives::CreateSphere(0.4f * k, 16, 8)); break;
        case 2: meshes.push_back(Primitives::CreateCapsule(0.25f, 1.f + k, 16)); break;
        case 3: meshes.push_back(Primitives::CreateCylinder(0.35f * k, 0.8f, 16)); break;
        default: meshes.push_back(Primitives::CreateBlade(Primitives::DefaultBladeOutline(), 0.05f)); break;
        }
    }
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < 5; ++i) {
        auto m = std::make_shared<Material>();
        m->color = Color(0.3f + 0.15f * float(i), 0.8f - 0.1f * float(i), 0.5f, 1);
        materials.push_back(m);
    }
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("R" + std::to_string(i));
        // Ten across, five high, ten deep: all in view.
        go->transform()->SetPosition({float(i % 10) * 1.1f - 5.f, 0.6f + float((i / 10) % 5) * 1.3f, float(i / 50) * 3.f});
        go->transform()->SetEulerAngles({0, float(i * 37 % 360), 0});
        go->AddComponent<MeshFilter>()->mesh = meshes[size_t(i % 50)];
        go->AddComponent<MeshRenderer>()->materials = {materials[size_t(i % 50 / 10)]};
    }

    // 200 widgets: half of them buttons (a coloured image), half text labels.
    BuildWidgetGrid(200, Color(1, 0.5f, 0.4f, 0.8f));
}

// Submits the frame `iterations` times and reports the counters of BM_FrameSubmission.
template <class Fill>
void MeasureSubmission(benchmark::State& state, RenderSystem& renderer, Fill&& fill)
{
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        auto w0 = std::chrono::steady_clock::now();
        double c0 = ThreadCpuMs();
        renderer.Render();
        cpu += ThreadCpuMs() - c0;
        state.PauseTiming();
        renderer.Backend().Finish();
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
        state.ResumeTiming();
    }
    const RenderStats& s = renderer.LastStats();
    state.counters["cpu_ms"] = cpu / double(state.iterations());
    state.counters["frame_ms"] = wall / double(state.iterations()); // submission plus the driver's drawing
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["renderers"] = s.meshInstances;
    state.counters["effect_vertices"] = s.effectVertices;
    state.counters["quads"] = s.quads2D;
}

void BM_FrameSubmission(benchmark::State& state)
{
    const bool shadows = state.range(0) != 0;
    World::Reset();
    Screen::width = 540;
    Screen::height = 960;
    std::string error;
    auto window = SdlGlWindow::Create(SdlGlWindow::Kind::Offscreen, 540, 960, "bench", error);
    if (!window) {
        state.SkipWithError(("no OpenGL ES context: " + error).c_str());
        return;
    }
    auto gles = GlesRenderBackend::Create(error);
    if (!gles) {
        state.SkipWithError(error.c_str());
        return;
    }
    RenderSystem renderer(std::move(gles));
    BuildScene(shadows);
    World::Get().AddSystem(&UISystem::Get());
    World::Get().AddSystem(&renderer);
    // Uploads meshes, text images and the first poses.
    for (int i = 0; i < 3; ++i) {
        World::Get().Frame(1.f / 60.f);
        renderer.Backend().Finish();
    }

    MeasureSubmission(state, renderer, [] { UISystem::Fill(DrawList2D::Current()); });
    World::Get().RemoveSystem(&renderer);
    World::Get().RemoveSystem(&UISystem::Get());
    World::Reset();
}

void BM_LevelScene(benchmark::State& state)
{
    auto app = StartGameApp(true);
    RenderSystem* renderer = RenderSystem::Current();
    if (!renderer || std::string(renderer->Backend().Name()) == "null") {
        state.SkipWithError("no OpenGL ES context for the offscreen game");
        return;
    }
    auto flow = LevelManager::Instance();
    flow->StartLevel(true);
    GameObject* level = flow->currentLevel.Get();
    const char* kinds[] = {"Enemies/Melee", "Enemies/Tank", "Enemies/Ranged", "Enemies/Ragdoll"};
    for (int i = 0; i < 10; ++i)
        Instantiate(BenchTemplate(kinds[i % 4]), Vector3{-4.5f + float(i), 1.f, 8.f + float(i % 3) * 2.f}, Quaternion::Euler(0, 180, 0),
                    level->transform());
    AddCutPieces(20, "Enemies/Melee", {-5.f, 1.f, 14.f});
    for (int i = 0; i < 120; ++i) app->Step(); // the pieces come to rest, caches warm
    // Five blades crossing the view above the figures, long enough to draw their whole trails.
    for (int i = 0; i < 5; ++i) {
        std::string weapon = "Weapons/Slicer" + std::to_string(i + 1);
        GameObject* blade = Instantiate(BenchTemplate(weapon.c_str()), Vector3{-3.f + 1.5f * float(i), 4.2f, 5.f + float(i)},
                                        Quaternion::Euler(0, 0, float(i) * 8.f - 16.f));
        blade->GetComponent<Rigidbody>()->SetVelocity({6, 0, 1});
    }
    for (int i = 0; i < 15; ++i) app->Step();
    MeasureSubmission(state, *renderer, [] { UISystem::Fill(DrawList2D::Current()); });
    state.counters["enemies"] = double(World::Get().FindGameObjectsWithTag("Enemy").size());
    app->Shutdown();
}

} // namespace

BENCHMARK(BM_LevelScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSubmission)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
