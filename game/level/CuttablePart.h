#pragma once
// A piece of a bigger target with colliders of its own (a ragdoll's leg): a blade that hits it first
// damages the whole target, so the target dies through its own death events and the level counts it.
#include "game/level/Cuttable.h"

class CuttablePart : public Cuttable {
    ENGINE_COMPONENT(CuttablePart)
public:
    engine::Ref<Cuttable> owner;

    void Start() override;
    // Passes the damage on and takes over the owner's health, which the blade reads next to decide
    // between sticking and cutting.
    void TakeDamage(float damage) override;
    void Reflect(engine::Fields& f) override;
};
