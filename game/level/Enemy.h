#pragma once
// A cuttable with settings, a second death event and a rule that removes it when it stays too
// far from the camera for too long.
#include "engine/render/Camera.h"
#include "game/level/Cuttable.h"
#include "game/level/EnemyConfigSO.h"

#include <memory>

class Enemy : public Cuttable {
    ENGINE_COMPONENT(Enemy)
public:
    std::shared_ptr<EnemyConfigSO> config;
    float outOfSightTimer = 0.f;
    engine::Ref<engine::Camera> mainCamera;
    // Raised by Die after OnCuttableDeath.
    engine::Event<Enemy*> OnEnemyDeath;

    void Start() override;
    void Update() override;
    void Die() override;
    void Reflect(engine::Fields& f) override;

protected:
    void CheckVisibility();
};

class MeleeEnemy : public Enemy {
    ENGINE_COMPONENT(MeleeEnemy)
public:
    void Start() override { Enemy::Start(); }
};

class TankEnemy : public Enemy {
    ENGINE_COMPONENT(TankEnemy)
public:
    void Start() override { Enemy::Start(); }
};
