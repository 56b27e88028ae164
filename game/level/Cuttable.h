#pragma once
// Anything the thrown blade can damage: health, damage and a death event.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Cuttable : public engine::Component {
    ENGINE_COMPONENT(Cuttable)
public:
    float currentHealth = 0.f;
    float maxHealth = 0.f;
    // Raised by Die with the dying target.
    engine::Event<Cuttable*> OnCuttableDeath;

    void Start() override;
    // Every hit at health 0 or below dies again: there is no guard against a dead target.
    virtual void TakeDamage(float damage);
    virtual void Die();
    bool IsDead() const { return currentHealth <= 0.f; }

    void Reflect(engine::Fields& f) override;
};
