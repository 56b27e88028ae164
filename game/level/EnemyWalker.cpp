/*
 * Moves the root straight towards the player each frame while the level is active and the child
 * enemy is alive and configured.
 */
#include "game/level/EnemyWalker.h"

#include "engine/content/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"

#include <cmath>

using namespace engine;

void EnemyWalker::Reflect(Fields& f) { f("stopDistance", stopDistance); }

void EnemyWalker::Start() { player = World::Get().FindWithTag("Player"); }

Enemy* EnemyWalker::Walker() const
{
    if (transform()->ChildCount() == 0) return nullptr;
    return transform()->GetChild(0)->gameObject()->GetComponent<Enemy>();
}

void EnemyWalker::Update()
{
    auto flow = LevelManager::Instance();
    if (!flow || !flow->isLevelActive || !player) return;
    Enemy* enemy = Walker();
    if (!enemy || enemy->IsDead() || !enemy->config) return;
    Vector3 at = transform()->GetPosition();
    Vector3 to = player->transform()->GetPosition() - at;
    // Dropping the height keeps the walker on its own level and makes the distance horizontal.
    to.y = 0.f;
    float distance = to.Magnitude();
    // The second test protects the division below when stopDistance is 0 or less.
    if (distance <= stopDistance || distance < 1e-5f) return;
    Vector3 dir = to / distance;
    // Capped so it never passes the stop line: at distance 0.6 with stopDistance 0.5, a step of
    // 0.2 becomes 0.1.
    float step = std::min(enemy->config->moveSpeed * Time::deltaTime, distance - stopDistance);
    if (step > 0.f) transform()->SetPosition(at + dir * step);
    transform()->SetRotation(Quaternion::LookRotation(dir, Vector3::up()));
}
