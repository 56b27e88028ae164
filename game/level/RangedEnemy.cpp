#include "game/level/RangedEnemy.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

using namespace engine;

void RangedEnemy::Start()
{
    Enemy::Start();
    GameObject* player = World::Get().FindWithTag("Player");
    if (!player) {
        Debug::LogWarning("未找到带有'player'标签的目标！");
        return;
    }
    target_trans = player;
    Transform* parent = transform()->GetParent();
    m_trans_parent = parent ? parent->gameObject() : nullptr;
}

void RangedEnemy::Update()
{
    Enemy::Update();
    // Without settings there is no cooldown: such an enemy never fires.
    if (!config) return;
    attackTimer += Time::deltaTime;
    if (attackTimer >= config->attackCooldown) {
        Attack();
        attackTimer = 0.f;
    }
}

void RangedEnemy::Attack()
{
    if (!projectileTemplate || !target_trans) return;
    Vector3 from = transform()->GetPosition();
    GameObject* projectile = Instantiate(projectileTemplate, from, transform()->GetRotation(), nullptr);
    if (!projectile) return;
    // A parent that vanished since the start leaves the projectile at the top of the scene.
    projectile->transform()->SetParent(m_trans_parent ? m_trans_parent->transform() : nullptr, true);
    Vector3 direction = (target_trans->transform()->GetPosition() - from).Normalized();
    if (direction.SqrMagnitude() > 0.f) projectile->transform()->SetForward(direction);
    StartRoutine(Parabola(projectile));
}

Routine RangedEnemy::Parabola(Ref<GameObject> projectile)
{
    bool move_flag = true;
    Ref<GameObject> projectileTransform = projectile;
    Ref<GameObject> target = target_trans;
    if (!projectileTransform || !target) co_return;
    float initialDistance =
        Vector3::Distance(projectileTransform->transform()->GetPosition(), target->transform()->GetPosition());
    while (move_flag) {
        // The projectile or the player may be gone (a trash bin, a blade, the level's end).
        if (!projectileTransform || !target) co_return;
        Transform* p = projectileTransform->transform();
        Vector3 goal = target->transform()->GetPosition();
        p->LookAt(goal, Vector3::up());
        float ratio = initialDistance > 0.f ? std::min(Vector3::Distance(p->GetPosition(), goal) / initialDistance, 1.f) : 0.f;
        // Nose up by the share of the way still to go: a steep start that flattens out on arrival.
        float pitch = std::clamp(-PITCH_FACTOR * ratio, -PITCH_LIMIT, PITCH_LIMIT);
        p->SetRotation(p->GetRotation() * Quaternion::AngleAxis(pitch, Vector3::right()));
        float distance = Vector3::Distance(p->GetPosition(), goal);
        if (distance < min_distance) {
            move_flag = false;
            Destroy(projectileTransform.Get());
        } else {
            // Never past the player in one step.
            p->SetPosition(p->GetPosition() + p->Forward() * std::min(speed * Time::deltaTime, distance));
        }
        co_await NextFrame();
    }
}

void RangedEnemy::Reflect(Fields& f)
{
    Enemy::Reflect(f);
    f("projectileTemplate", projectileTemplate);
    f("speed", speed);
    f("min_distance", min_distance);
}
