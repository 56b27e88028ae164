// Start-up and scene switching of the real executable's set-up, headless and offscreen:
//   BM_StartToMenu: from nothing (engine, modules, preference store, settings) to the first frame
//     of the menu scene. The first scene's authored wait before the menu (consent, advisory
//     page) is left out: the run starts in the menu scene.
//   BM_SceneSwitch: from the menu through the loading scene to the first frame of the game scene,
//     as the menu's mode buttons do it (counter frames: frames the switch took).
#include "app/App.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/shell/SceneTrigger.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace engine;

namespace {

Options RunOptions(bool offscreen, const char* scene)
{
    Options o;
    o.headless = !offscreen;
    o.offscreen = offscreen;
    o.scene = scene;
    o.stopSignals = false; // Ctrl-C or SIGTERM ends the benchmark at once
    o.dataDir = (std::filesystem::temp_directory_path() / "dartslice-bench-startup").string();
    return o;
}

void BM_StartToMenu(benchmark::State& state)
{
    const bool offscreen = state.range(0) != 0;
    Debug::SetEchoLevel(LogLevel::Error);
    for (auto _ : state) {
        App app(RunOptions(offscreen, "Menu"));
        if (!app.Init()) {
            state.SkipWithError("the menu scene did not start");
            break;
        }
        app.Step();
        state.PauseTiming();
        app.Shutdown();
        state.ResumeTiming();
    }
    state.SetLabel(offscreen ? "offscreen" : "headless");
}

void BM_SceneSwitch(benchmark::State& state)
{
    const bool offscreen = state.range(0) != 0;
    Debug::SetEchoLevel(LogLevel::Error);
    const int game = SceneManager::BuildIndexByName("Game");
    long frames = 0, switches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        App app(RunOptions(offscreen, "Menu"));
        app.Init();
        app.Step();
        state.ResumeTiming();
        SceneTrigger::GotoTargetSceneSync(game < 0 ? 3 : game);
        long n = 0;
        for (; n < 600; ++n) {
            app.Step();
            Scene* s = SceneManager::GetActiveScene();
            if (s && s->name == "Game") break;
        }
        app.Step(); // the game scene's first frame
        frames += n + 1;
        ++switches;
        state.PauseTiming();
        app.Shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = switches ? double(frames) / double(switches) : 0;
    state.SetLabel(offscreen ? "offscreen" : "headless");
}

} // namespace

BENCHMARK(BM_StartToMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SceneSwitch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
