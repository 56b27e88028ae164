#pragma once
// An enemy that lobs projectiles at the player: every attackCooldown seconds it creates one and flies
// it on a homing path that leaves steeply and flattens out on arrival.
#include "engine/content/Template.h"
#include "engine/core/Routine.h"
#include "game/level/Enemy.h"

#include <memory>

class RangedEnemy : public Enemy {
    ENGINE_COMPONENT(RangedEnemy)
public:
    float attackTimer = 0.f;
    std::shared_ptr<engine::Template> projectileTemplate;
    engine::Ref<engine::GameObject> target_trans;
    float speed = 10.f;
    float min_distance = 0.5f;
    engine::Ref<engine::GameObject> m_trans_parent;

    // Upward tilt of a flight at its start, and the most it may reach.
    static constexpr float PITCH_FACTOR = 45.f;
    static constexpr float PITCH_LIMIT = 42.f;

    void Start() override;
    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    void Attack();
    engine::Routine Parabola(engine::Ref<engine::GameObject> projectile);
};
