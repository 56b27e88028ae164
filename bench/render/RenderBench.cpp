// One frame of the GLES3 back-end, offscreen on whatever driver is there (llvmpipe without a
// GPU): 500 mesh renderers over 50 distinct meshes under one light with shadows, and 200
// widgets over them. cpu_ms is the main thread's CPU time to submit the frame (the renderer's
// Render: culling, batching, instance upload and draw calls); draw_calls counts them.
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

#include "bench/support/WidgetGrid.h"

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

    double cpu = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UISystem::Fill(DrawList2D::Current());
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
    state.counters["quads"] = s.quads2D;
    World::Get().RemoveSystem(&renderer);
    World::Get().RemoveSystem(&UISystem::Get());
    World::Reset();
}

} // namespace

BENCHMARK(BM_FrameSubmission)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
