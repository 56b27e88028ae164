#pragma once
// A module that takes part in the frame loop (input, physics, rendering, audio, ...).
namespace engine {

class System {
public:
    virtual ~System() = default;
    // Reads input for the frame, before any fixed step.
    virtual void PollInput() {}
    // After FixedUpdate of every component: the physics step and its trigger callbacks.
    virtual void FixedStep(float dt) {}
    // After LateUpdate.
    virtual void Render() {}
    // After destructions and a pending scene switch.
    virtual void EndFrame() {}
    // Higher runs first within a phase.
    virtual int Priority() const { return 0; }
};

} // namespace engine
