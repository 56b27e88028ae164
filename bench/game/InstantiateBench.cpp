// Building what a level is made of from its templates, in the game scene:
//   BM_InstantiateEnemy/<kind>: one enemy of each kind from its template (Enemies/<kind>), at a
//     place in the level as the levels and the spawner put them; us_per_enemy.
//   BM_LevelStart/<catalogue>: the busiest level of each catalogue (the one with the most
//     objects) from its template, as a level starts; ms_per_level.
#include "bench/support/BusyLevel.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/level/LevelDataSO.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

using namespace engine;

namespace {



// Seconds of `make` per call (each result destroyed untimed), and how many objects it made.
double SecondsPer(benchmark::State& state, const std::function<GameObject*()>& make, size_t& objects)
{
    double total = 0;
    long n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        GameObject* go = make();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++n;
        state.PauseTiming();
        if (go) {
            objects = 0;
            std::function<void(Transform*)> count = [&](Transform* t) {
                ++objects;
                for (Transform* c : t->Children()) count(c);
            };
            count(go->transform());
            World::Get().DestroyImmediate(go);
        }
        state.ResumeTiming();
    }
    return n ? total / double(n) : 0;
}

void BM_InstantiateEnemy(benchmark::State& state, const char* kind)
{
    auto app = StartGameApp();
    auto tpl = BenchTemplate((std::string("Enemies/") + kind).c_str());
    if (!tpl) {
        state.SkipWithError("no such enemy template");
        return;
    }
    size_t objects = 0;
    double s = SecondsPer(state, [&] { return Instantiate(tpl, Vector3{0, 1, 8}, Quaternion::Euler(0, 180, 0)); }, objects);
    state.counters["us_per_enemy"] = s * 1e6;
    state.counters["objects"] = double(objects);
    app->Shutdown();
}

// The level template of `catalogue` that makes the most objects.
std::shared_ptr<Template> BusiestLevel(const char* catalogue, std::string& name)
{
    auto so = Resources::Load<LevelDataSO>(catalogue);
    std::shared_ptr<Template> best;
    size_t most = 0;
    for (const auto& level : so ? so->levels : std::vector<LevelData>{}) {
        if (!level.template_) continue;
        GameObject* go = Instantiate(level.template_);
        if (!go) continue;
        size_t n = 0;
        std::function<void(Transform*)> count = [&](Transform* t) {
            ++n;
            for (Transform* c : t->Children()) count(c);
        };
        count(go->transform());
        World::Get().DestroyImmediate(go);
        if (n > most) {
            most = n;
            best = level.template_;
            name = level.template_->Path();
        }
    }
    return best;
}

void BM_LevelStart(benchmark::State& state, const char* catalogue)
{
    auto app = StartGameApp();
    std::string name;
    auto tpl = BusiestLevel(catalogue, name);
    if (!tpl) {
        state.SkipWithError("no level in the catalogue");
        return;
    }
    size_t objects = 0;
    double s = SecondsPer(state, [&] { return Instantiate(tpl); }, objects);
    state.counters["ms_per_level"] = s * 1e3;
    state.counters["objects"] = double(objects);
    state.SetLabel(name);
    app->Shutdown();
}

} // namespace

BENCHMARK_CAPTURE(BM_InstantiateEnemy, Melee, "Melee")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateEnemy, Tank, "Tank")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateEnemy, Ranged, "Ranged")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateEnemy, Ragdoll, "Ragdoll")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateEnemy, MeleeMonster, "MeleeMonster")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateEnemy, TankMonster, "TankMonster")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateEnemy, StrawManMonster, "StrawManMonster")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateEnemy, ImpMonster, "ImpMonster")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelStart, Levels, "Data/Levels")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelStart, ShanHaiLevels, "Data/ShanHaiLevels")->Unit(benchmark::kMillisecond);
