#include "game/combat/RagdollRemains.h"

#include "engine/content/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "game/combat/CutPiece.h"
#include "game/level/CuttablePart.h"

using namespace engine;

void RagdollRemains::Start()
{
    if (Enemy* e = enemy.Get()) e->OnEnemyDeath.Add(this, &RagdollRemains::Release);
}

void RagdollRemains::Release(Enemy*)
{
    Transform* keep = transform()->GetParent();
    for (auto& ref : limbs) {
        GameObject* limb = ref.Get();
        // A second death of the same figure finds its limbs already gone.
        if (!limb || !limb->transform()->IsChildOf(transform())) continue;
        limb->transform()->SetParent(keep, true);
        // The layer of cut pieces: no blade cuts or hits it again, and it still lies on the ground.
        limb->layer = 9;
        for (Joint* j : limb->GetComponents<Joint>()) Destroy(j);
        if (auto* part = limb->GetComponent<CuttablePart>()) Destroy(part);
        limb->AddComponent<CutPiece>();
    }
}

void RagdollRemains::Reflect(Fields& f)
{
    f("enemy", enemy);
    f("limbs", limbs);
}
