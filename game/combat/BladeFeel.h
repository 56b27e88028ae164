#pragma once
// How a thrown blade looks beyond its spin: near the camera its picture is drawn small enough
// never to cover more than `maxScreenShare` of the screen's height, so it grows into its size as
// it flies away; once it sticks into a target its body quivers and settles, and its trail stops
// growing. Only the picture changes; the blade's act (and its cutting box) is the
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
    float maxScreenShare = 0.12f;         // of the screen's height, while the blade is near the camera

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void LateUpdate() override;

    // True once the blade has stuck into something (it then rides on its target).
    bool IsStuck() const { return stuckAt >= 0.f; }
    // Sizes the picture for the main camera now; the thrower calls it as it throws, so that the
    // first frame is already drawn at its size. 1 when the blade is far enough to show whole.
    float FitToView();
    float PictureScale() const { return pictureScale; }

private:
    engine::Ref<SlicerController> slicer;
    engine::Quaternion restRotation;
    float stuckAt = -1.f;
    float fullSpan = -1.f; // the picture's largest world size at full scale; < 0: not measured yet
    float pictureScale = 1.f;
};
