#pragma once
// Process-wide state registers a reset here, so every test starts from a clean process state.
#include <functional>

namespace engine {

class Statics {
public:
    // Adds a reset; runs in registration order on ResetAll.
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

// Registers a reset from a namespace-scope initialiser: `static StaticReset r([]{ ... });`
struct StaticReset {
    explicit StaticReset(std::function<void()> reset) { Statics::Register(std::move(reset)); }
};

} // namespace engine
