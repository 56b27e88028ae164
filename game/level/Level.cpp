/*
 * Tracks the enemies still to be beaten and completes the level when none is left. A death shrinks
 * the list at once through OnEnemyDeath, while a periodic sweep in Update catches enemies that
 * went away without raising it. Both paths end in Complete and check isLevelCompleted first.
 */
#include "game/level/Level.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/level/LevelManager.h"

#include <algorithm>

void Level::Start()
{
    // Only enemies active at this moment are listed; an inactive one never holds the level back.
    for (Enemy* e : gameObject()->GetComponentsInChildren<Enemy>(false)) {
        if (!e->isActiveAndEnabled()) continue;
        enemies.push_back(e);
        e->OnEnemyDeath.Add(this, &Level::HandleEnemyDeath);
    }
}

void Level::AddEnemy(Enemy* enemy)
{
    if (!enemy) return;
    // Listing an enemy twice would also subscribe the handler twice.
    if (std::find(enemies.begin(), enemies.end(), engine::Ref<Enemy>(enemy)) != enemies.end()) return;
    enemies.push_back(enemy);
    enemy->OnEnemyDeath.Add(this, &Level::HandleEnemyDeath);
}

// Taking out the last enemy does not complete the level here; the next check in Update finds the
// list empty.
void Level::RemoveEnemy(Enemy* enemy)
{
    if (!enemy) return;
    auto it = std::find(enemies.begin(), enemies.end(), engine::Ref<Enemy>(enemy));
    if (it == enemies.end()) return;
    enemies.erase(it);
    enemy->OnEnemyDeath.Remove(this, &Level::HandleEnemyDeath);
}

void Level::Complete()
{
    // Set before the flow is looked up, so a missing flow is logged once and not at each later
    // check.
    isLevelCompleted = true;
    if (auto flow = LevelManager::Instance()) flow->CompleteLevel();
    else engine::Debug::LogError("Level: no level flow to report completion to");
}

void Level::Update()
{
    checkTimer += engine::Time::deltaTime;
    if (checkTimer < CHECK_INTERVAL) return;
    checkTimer = 0.f;
    if (isLevelCompleted) return;
    // An enemy removed without dying (a trash bin) leaves a vanished entry; the level is cleared
    // only when no listed enemy is left alive, whichever entry vanished.
    enemies.erase(std::remove_if(enemies.begin(), enemies.end(),
                                 [this](const engine::Ref<Enemy>& e) {
                                     Enemy* p = e.Get();
                                     if (p && !p->IsDead()) return false;
                                     if (p) p->OnEnemyDeath.Remove(this, &Level::HandleEnemyDeath);
                                     return true;
                                 }),
                  enemies.end());
    // A level that never listed an enemy also completes here, at its first check.
    if (enemies.empty()) {
        engine::Debug::Log("Level completed");
        Complete();
    }
}

void Level::HandleEnemyDeath(Enemy* enemy)
{
    auto it = std::find(enemies.begin(), enemies.end(), engine::Ref<Enemy>(enemy));
    if (it != enemies.end()) enemies.erase(it);
    if (enemies.empty() && !isLevelCompleted) Complete();
}

void Level::OnDestroy()
{
    // Enemies that outlive the level must not call back into it.
    for (auto& e : enemies)
        if (Enemy* p = e.Get()) p->OnEnemyDeath.Remove(this, &Level::HandleEnemyDeath);
}
