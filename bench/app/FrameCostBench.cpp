// What one frame of a first screen costs, headless, as the real executable's set-up runs it:
//   BM_ScreenFrame/menu:    the menu scene.
//   BM_ScreenFrame/consent: the first scene of a new player, the consent page with its long
//     scrolling agreement text, waiting for the answer.
// Counter us_per_frame: microseconds per frame once the screen is up (its first frames left out);
// the consent page also reports times_menu, its frame against the menu's measured in the same run.
#include "app/App.h"
#include "engine/core/Debug.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

using namespace engine;

namespace {

constexpr int WARM_FRAMES = 30;
constexpr int MEASURED_FRAMES = 300;

// Microseconds per frame of `scene` (the first scene when empty), for a player who has not agreed yet.
double MicrosecondsPerFrame(const char* scene)
{
    Options o;
    o.headless = true;
    o.scene = scene;
    o.stopSignals = false; // Ctrl-C or SIGTERM ends the benchmark at once
    auto dir = std::filesystem::temp_directory_path() / "dartslice-bench-frame";
    std::filesystem::remove_all(dir);
    o.dataDir = dir.string();
    App app(o);
    if (!app.Init()) return -1;
    for (int i = 0; i < WARM_FRAMES; ++i) app.Step();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < MEASURED_FRAMES; ++i) app.Step();
    auto t1 = std::chrono::steady_clock::now();
    app.Shutdown();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / MEASURED_FRAMES;
}

void BM_ScreenFrame(benchmark::State& state, bool consent)
{
    Debug::SetEcho(false);
    double sum = 0, menuSum = 0;
    long runs = 0;
    for (auto _ : state) {
        double us = MicrosecondsPerFrame(consent ? "" : "Menu");
        if (us < 0) {
            state.SkipWithError("the scene did not start");
            break;
        }
        sum += us;
        if (consent) {
            state.PauseTiming();
            menuSum += MicrosecondsPerFrame("Menu");
            state.ResumeTiming();
        }
        ++runs;
    }
    Debug::SetEcho(true);
    if (runs) {
        state.counters["us_per_frame"] = sum / double(runs);
        if (consent && menuSum > 0) state.counters["times_menu"] = sum / menuSum;
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_ScreenFrame, menu, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_ScreenFrame, consent, true)->Unit(benchmark::kMillisecond)->Iterations(5);
