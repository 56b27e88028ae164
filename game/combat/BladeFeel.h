#pragma once
// How a thrown blade looks beyond its spin: once it sticks into a target its body quivers and
// settles, and its trail stops growing. Only the picture changes; the blade's act is the
// SlicerController's.
#include "engine/core/Component.h"

class SlicerController;

class BladeFeel : public engine::Component {
    ENGINE_COMPONENT(BladeFeel)
public:
    engine::Ref<engine::GameObject> body; // the tilted holder of the spinning visual
    float wobbleDegrees = 16.f;           // first swing of the quiver
    float wobbleFrequency = 11.f;         // swings per second
    float wobbleTime = 0.8f;              // seconds (scaled) until it rests

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void LateUpdate() override;

    // True once the blade has stuck into something (it then rides on its target).
    bool IsStuck() const { return stuckAt >= 0.f; }

private:
    engine::Ref<SlicerController> slicer;
    engine::Quaternion restRotation;
    float stuckAt = -1.f;
};
