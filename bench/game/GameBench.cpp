// A frame of real play and the cost of one cut, on the built-in content.
#include "app/App.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/slicing/SliceObject.h"
#include "game/combat/CutPiece.h"
#include "game/combat/SlicerController.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"

#include "bench/support/BusyLevel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Passes false for the flag that RenderBench sets to true for its offscreen run, so these
// benchmarks do not ask for offscreen drawing.
std::unique_ptr<App> StartGame(bool recording = true) { return StartGameApp(false, recording); }

std::shared_ptr<Template> T(const char* path) { return BenchTemplate(path); }

// 10 enemies standing, 5 blades flying high above them, 40 pieces resting on the ground.
void BuildBusyLevel()
{
    auto flow = LevelManager::Instance();
    // Has to come before currentLevel is read below, as the enemies are parented to that level's
    // transform.
    flow->StartLevel(true);
    GameObject* level = flow->currentLevel.Get();
    // Every third enemy is a tank (i = 2, 5, 8), which makes three tanks and seven melee. They
    // stand one unit apart from x = -4.5 to 4.5, in rows at z = 8, 10 and 12.
    for (int i = 0; i < 10; ++i)
        Instantiate(T(i % 3 == 2 ? "Enemies/Tank" : "Enemies/Melee"), Vector3{-4.5f + float(i), 1.f, 8.f + float(i % 3) * 2.f},
                    Quaternion::Euler(0, 180, 0), level->transform());
    for (int i = 0; i < 5; ++i) {
        GameObject* blade = Instantiate(T("Weapons/Slicer1"), Vector3{-4.f + 2.f * float(i), 25.f, 10.f}, Quaternion::identity());
        blade->GetComponent<Rigidbody>()->SetVelocity({0, 0.3f, 0});
    }
    AddCutPieces(20, "Enemies/Melee", {-5.f, 1.f, 14.f});
}

// state.range(0): 1 as the game runs (its recording kept in memory), 0 without any recording: the
// two in one run show what recording costs a frame.
void BM_FrameOfBusyLevel(benchmark::State& state)
{
    auto app = StartGame(state.range(0) != 0);
    BuildBusyLevel();
    // Taken before the warm-up, while "bodies" is taken after the timed frames, so a gap between
    // the two shows how far the load changed during the run.
    state.counters["pieces_built"] = double(World::Get().FindObjectsOfType<Rigidbody>().size());
    for (int i = 0; i < 240; ++i) app->Step(); // pieces come to rest, caches warm
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        app->Step();
        // The elapsed time is worked out before push_back runs, so growth of the vector never
        // lands in a sample, though it does count in the library's own time.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // Needs ms sorted. The index is cut down to a whole number: with 3000 samples p99 reads
    // ms[2969], from 0.99 * 2999 = 2969.01.
    auto pct = [&](double p) { return ms.empty() ? 0.0 : ms[size_t(p * double(ms.size() - 1))]; };
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["ms_per_frame"] = ms.empty() ? 0 : sum / double(ms.size());
    state.counters["p50_ms"] = pct(0.5);
    state.counters["p90_ms"] = pct(0.9);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
    state.counters["enemies"] = double(World::Get().FindGameObjectsWithTag("Enemy").size());
    state.counters["bodies"] = double(World::Get().FindObjectsOfType<Rigidbody>().size());
    app->Shutdown();
}
// The fixed count gives both runs the same number of frames, so their percentiles rest on equally
// many samples.
BENCHMARK(BM_FrameOfBusyLevel)->ArgName("recording")->Arg(1)->Arg(0)->Iterations(3000)->Unit(benchmark::kMillisecond);

// What a recording takes: a minute of autoplay from the first scene (agreement, menu, levels) written
// with --record, in kilobytes per minute of play.
void BM_RecordedBytes(benchmark::State& state)
{
    std::string dir = (std::filesystem::temp_directory_path() / "dartslice-bench-record").string();
    double kb = 0;
    for (auto _ : state) {
        // Clears what an earlier run left, as the data directory and the recording share this
        // folder.
        std::filesystem::remove_all(dir);
        Options o;
        if (const char* assets = std::getenv("DARTSLICE_BENCH_ASSETS")) o.assetsDir = assets;
        o.headless = true;
        o.autoplay = true;
        o.dataDir = dir;
        // 3600 frames are one minute at 60 frames a second, which lets the file size stand
        // directly as kilobytes per minute.
        o.frames = 3600;
        o.recordFile = dir + "/run.recording";
        Debug::SetEchoLevel(LogLevel::Error);
        {
            // The inner block destroys the App before the file is measured, so anything written
            // during its destruction is counted too.
            App app(o);
            app.Run();
        }
        kb = double(std::filesystem::file_size(o.recordFile)) / 1024.0;
    }
    state.counters["kb_per_minute"] = kb;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RecordedBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

// Times the whole cut: slicing, building both halves as objects and giving them their components.
// The source is left in place, so each iteration cuts the same mesh along the same plane.
void BM_CutRealEnemy(benchmark::State& state)
{
    auto app = StartGame();
    auto* slicer = GameObject::Create("blade")->AddComponent<SlicerController>();
    auto tpl = T(state.range(0) ? "Enemies/Tank" : "Enemies/Melee");
    GameObject* source = Instantiate(tpl, Vector3{0, 1, 6}, Quaternion::Euler(0, 180, 0));
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The plane passes 0.1 above the source's position and is nearly level, its normal being
        // about (0.29, 0.95, 0.10) once normalized.
        auto hull = SliceObject(source, {0, 1.1f, 6}, Vector3(0.3f, 1, 0.1f).Normalized());
        GameObject* lower = hull->CreateLowerHull(source, nullptr);
        GameObject* upper = hull->CreateUpperHull(source, nullptr);
        slicer->AddHullComponents(lower);
        slicer->AddHullComponents(upper);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        // Both halves go before the next cut, outside the measured span, so pieces do not pile up
        // in the world as iterations grow.
        World::Get().DestroyImmediate(lower);
        World::Get().DestroyImmediate(upper);
        state.ResumeTiming();
    }
    state.counters["ms_per_cut"] = total / double(state.iterations());
    state.counters["triangles"] = double(source->GetComponent<MeshFilter>()->sharedMesh()->TriangleCount());
    app->Shutdown();
}
// Arg 0 cuts the melee enemy, 1 the tank.
BENCHMARK(BM_CutRealEnemy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
