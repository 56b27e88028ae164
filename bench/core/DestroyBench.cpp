// Cost of destroying every object of a scene in one frame, the work behind a scene switch: each
// object carries two components, a waiting routine and a pending delayed call. The cost per object
// should not grow with the number of objects (it may grow by at most 1.5x from 1k to 16k).
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace engine;

namespace {

Routine WaitForever()
{
    for (;;) co_await NextFrame();
}

class Busy : public Component {
    ENGINE_COMPONENT(Busy)
public:
    void Start() override
    {
        StartRoutine(WaitForever());
        Invoke("later", 1000.f, [] {});
    }
};

class Idle : public Component {
    ENGINE_COMPONENT(Idle)
};

// Objects made, started and destroyed; only the frame that removes them is timed.
void BM_DestroyAll(benchmark::State& state)
{
    World::Reset();
    const int n = int(state.range(0));
    std::vector<GameObject*> objects(size_t(n), nullptr);
    double seconds = 0;
    for (auto _ : state) {
        for (auto& go : objects) {
            go = GameObject::Create("o");
            go->AddComponent<Busy>();
            go->AddComponent<Idle>();
        }
        World::Get().Frame(1.f / 60);
        for (GameObject* go : objects) Destroy(go);
        const auto t0 = std::chrono::steady_clock::now();
        World::Get().Frame(1.f / 60);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
    }
    state.counters["ns_per_object"] = seconds * 1e9 / (double(state.iterations()) * n);
    World::Reset();
}
BENCHMARK(BM_DestroyAll)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same objects removed by switching to a new scene.
void BM_SceneSwitch(benchmark::State& state)
{
    World::Reset();
    const int n = int(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("o");
            go->AddComponent<Busy>();
            go->AddComponent<Idle>();
        }
        World::Get().Frame(1.f / 60);
        const auto t0 = std::chrono::steady_clock::now();
        World::Get().CreateScene("next");
        World::Get().Frame(1.f / 60);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
    }
    state.counters["ns_per_object"] = seconds * 1e9 / (double(state.iterations()) * n);
    World::Reset();
}
BENCHMARK(BM_SceneSwitch)->Arg(1000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
