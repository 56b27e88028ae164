/*
 * Takes health from the shared config and ends the enemy when its time far from the camera adds
 * up. Damage and distance both lead to Die.
 */
#include "game/level/Enemy.h"

#include "engine/content/Fields.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

void Enemy::Start()
{
    // Set first so that an enemy without a config still has its own health.
    currentHealth = maxHealth;
    if (!config) {
        engine::Debug::LogError("Enemy config not assigned!");
        return;
    }
    maxHealth = config->maxHealth;
    currentHealth = config->maxHealth;
    mainCamera = engine::Camera::main();
}

void Enemy::Update()
{
    if (config) CheckVisibility();
}

void Enemy::CheckVisibility()
{
    engine::Camera* cam = mainCamera.Get();
    if (!cam) return;
    float distance = engine::Vector3::Distance(transform()->GetPosition(), cam->transform()->GetPosition());
    if (distance > config->destroyDistance) {
        // Coming back into range does not reset the timer: with destroyTime 5, 3 seconds away and
        // later 2 more are enough.
        outOfSightTimer += engine::Time::deltaTime;
        if (outOfSightTimer >= config->destroyTime) Die();
    }
}

void Enemy::Die()
{
    // Both events run before Destroy, so listeners still receive a usable enemy.
    OnCuttableDeath.Invoke(this);
    OnEnemyDeath.Invoke(this);
    engine::Destroy(gameObject());
}

void Enemy::Reflect(engine::Fields& f)
{
    Cuttable::Reflect(f);
    f("config", config);
}
