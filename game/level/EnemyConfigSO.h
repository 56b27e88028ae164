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
};
