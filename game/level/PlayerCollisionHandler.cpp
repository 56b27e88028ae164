/*
 * Turns a touch by a collider on the Player layer into a lost level, with the reason picked by the
 * fireball flag.
 */
#include "game/level/PlayerCollisionHandler.h"

#include "engine/content/Fields.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelManager.h"

void PlayerCollisionHandler::OnTriggerEnter(engine::Collider& other)
{
    // The layer decides, not the tag.
    if (other.gameObject()->layer != engine::LayerMask::NameToLayer("Player")) return;
    // Repeated touches do no harm: FailLevel ignores a decided run.
    if (auto flow = LevelManager::Instance()) flow->FailLevel(fireball ? LoseReason::Fireball : LoseReason::Reached);
}

void PlayerCollisionHandler::Reflect(engine::Fields& f) { f("fireball", fireball); }
