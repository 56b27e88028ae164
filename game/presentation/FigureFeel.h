#pragma once
// The life of a figure in the picture: it breathes and sways while it stands, and a hit flashes it
// white for a moment and knocks it back a little before it springs into place. Only what is drawn
// moves (render offsets and overlay colours); its transform, colliders and physics stay as the
// game has them.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class MeshRenderer;
}

class FigureFeel : public engine::Component {
    ENGINE_COMPONENT(FigureFeel)
public:
    float breathe = 0.025f;        // fraction the figure grows upwards at the top of a breath
    float breathePeriod = 2.4f;    // seconds (scaled) per breath
    float swayDegrees = 2.5f;      // side to side, about the feet
    float swayPeriod = 3.4f;
    float feetHeight = 1.f;        // how far below the pivot the feet are, in the figure's units
    engine::Color flashColor{1, 1, 1, 0.85f};
    float flashTime = 0.12f;       // real seconds, so that it shows through a hit-stop
    float knockDistance = 0.16f;   // world units, along the blow
    float knockTime = 0.3f;        // seconds (scaled) to spring back

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    // A blow in the given world direction.
    void Hit(engine::Vector3 direction);
    // Hits the figure that `struck` belongs to (the object itself or one above it), if it has one.
    static void HitFigureOf(engine::GameObject* struck, engine::Vector3 direction);

private:
    void Apply(engine::MeshRenderer* r, engine::Vector3 knock, bool idle, float flash);
    engine::Ref<engine::MeshRenderer> own;
    engine::Vector3 knockDirection;
    float phase = 0.f;
    float knockAge = -1.f;         // scaled seconds since the blow; < 0: none
    double flashStart = -1.0;      // real time of the blow
};
