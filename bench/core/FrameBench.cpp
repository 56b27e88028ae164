// Cost of the frame loop itself: empty per-frame updates and waiting routines, in nanoseconds each.
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace {

// Passing this to DoNotOptimize keeps the body from being optimised away, so each component costs
// one real call per frame.
class EmptyUpdate : public Component {
    ENGINE_COMPONENT(EmptyUpdate)
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Waiter : public Component {
    ENGINE_COMPONENT(Waiter)
};

double NanosecondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

Routine WaitForever()
{
    // Suspends once a frame and never returns, so the number of waiting routines stays at n
    // however many frames are timed.
    for (;;) co_await NextFrame();
}

void BM_FrameOfEmptyUpdates(benchmark::State& state)
{
    World::Reset();
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("o")->AddComponent<EmptyUpdate>();
    World::Get().Frame(1.f / 60); // Start runs once
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) World::Get().Frame(1.f / 60);
    // One clock span covers the whole loop and is divided by frames times n: 100 frames of 10000
    // components in 50 ms give 50 ns each.
    state.counters["ns_per_component"] = NanosecondsSince(t0) / (double(state.iterations()) * n);
    World::Reset();
}
BENCHMARK(BM_FrameOfEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumeWaitingRoutines(benchmark::State& state)
{
    World::Reset();
    const int n = int(state.range(0));
    auto* host = GameObject::Create("host")->AddComponent<Waiter>();
    // One host carries all n routines and has no Update of its own, which keeps update calls out
    // of the figure per routine.
    for (int i = 0; i < n; ++i) host->StartRoutine(WaitForever());
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) World::Get().Frame(1.f / 60);
    state.counters["ns_per_routine"] = NanosecondsSince(t0) / (double(state.iterations()) * n);
    World::Reset();
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
