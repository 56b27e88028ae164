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
    // A health of 0 or less is reported and replaced: such an enemy would die before any hit.
    void OnLoaded() override
    {
        if (maxHealth > 0.f) return;
        ReportField("maxHealth", "a health of " + std::to_string(maxHealth) + " is not above 0; using " +
                                     std::to_string(int(DEFAULT_HEALTH)));
        maxHealth = DEFAULT_HEALTH;
    }
    static constexpr float DEFAULT_HEALTH = 10.f;
};
