#pragma once
// A piece of a cut object. It flashes white for a moment as it is cut; once it has come to rest (or at the latest after maxLifetime) it
// shrinks away and removes itself, so a long run does not pile up pieces.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class CutPiece : public engine::Component {
    ENGINE_COMPONENT(CutPiece)
public:
    float restSpeed = 0.3f;   // below this speed the piece counts as resting
    float restDelay = 2.f;    // seconds at rest before it goes
    float maxLifetime = 8.f;  // seconds after the cut, resting or not
    float shrinkTime = 0.6f;
    float flashTime = 0.1f;   // real seconds the fresh cut shows white

    // Pieces alive now (benchmarks and tests read it).
    static int LiveCount();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float age = 0.f;
    float restTime = 0.f;
    float shrink = -1.f;
    engine::Vector3 startScale;
    double bornAt = -1.0;
};
