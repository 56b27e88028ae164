#pragma once
// Settings shared by the enemies of one kind.
#include "engine/content/DataAsset.h"
#include "game/level/EnemyType.h"

#include <string>

class EnemyConfigSO : public engine::DataAsset {
    ENGINE_DATA_ASSET(EnemyConfigSO)
public:
    std::string enemyName;
    float maxHealth = 0.f;
    EnemyType type = EnemyType::Melee;
    float moveSpeed = 0.f;
    float attackCooldown = 0.f;   // seconds between two attacks of a ranged enemy
    float destroyDistance = 30.f; // world units from the camera
    float destroyTime = 5.f;      // seconds accumulated beyond destroyDistance

    void Reflect(engine::Fields& f) override
    {
        f("enemyName", enemyName);
        f("maxHealth", maxHealth);
        // "type" names the asset type in content files, so the field is written as "enemyType".
        f("enemyType", type);
        f("moveSpeed", moveSpeed);
        f("attackCooldown", attackCooldown);
        f("destroyDistance", destroyDistance);
        f("destroyTime", destroyTime);
    }
    // A health of 0 or less is reported and replaced: such an enemy would die before any hit. A
    // speed beyond MAX_MOVE_SPEED would leave the world in a frame, and a ranged enemy attacking
    // more often than every MIN_ATTACK_COOLDOWN seconds would fill it with projectiles: both are
    // reported and kept to those bounds.
    void OnLoaded() override;
    static constexpr float DEFAULT_HEALTH = 10.f;
    static constexpr float MAX_MOVE_SPEED = 50.f;       // world units a second
    static constexpr float MIN_ATTACK_COOLDOWN = 0.5f;  // seconds
    static constexpr float MAX_ATTACK_COOLDOWN = 600.f; // seconds
};
