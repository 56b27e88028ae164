#pragma once
// One played level: tracks its enemies and reports completion to the level flow once.
#include "engine/core/Component.h"
#include "game/level/Enemy.h"

#include <vector>

class Level : public engine::Component {
    ENGINE_COMPONENT(Level)
public:
    static constexpr float CHECK_INTERVAL = 0.5f;

    std::vector<engine::Ref<Enemy>> enemies;
    bool isLevelCompleted = false;
    float checkTimer = 0.f;

    void AddEnemy(Enemy* enemy);
    void RemoveEnemy(Enemy* enemy);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleEnemyDeath(Enemy* enemy);
    void Complete();
};
