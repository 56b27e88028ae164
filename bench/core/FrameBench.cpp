// Cost of the frame loop itself: empty per-frame updates and waiting routines.
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class EmptyUpdate : public Component {
    ENGINE_COMPONENT(EmptyUpdate)
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Waiter : public Component {
    ENGINE_COMPONENT(Waiter)
};

Routine WaitForever()
{
    for (;;) co_await NextFrame();
}

void BM_FrameOfEmptyUpdates(benchmark::State& state)
{
    World::Reset();
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("o")->AddComponent<EmptyUpdate>();
    World::Get().Frame(1.f / 60); // Start runs once
    for (auto _ : state) World::Get().Frame(1.f / 60);
    state.counters["ns_per_component"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::Reset();
}
BENCHMARK(BM_FrameOfEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumeWaitingRoutines(benchmark::State& state)
{
    World::Reset();
    const int n = int(state.range(0));
    auto* host = GameObject::Create("host")->AddComponent<Waiter>();
    for (int i = 0; i < n; ++i) host->StartRoutine(WaitForever());
    for (auto _ : state) World::Get().Frame(1.f / 60);
    state.counters["ns_per_routine"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::Reset();
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
