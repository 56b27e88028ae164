/*
 * Destroys the entering collider's own game object, with no filter by layer or tag.
 */
#include "game/level/TrashBin.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

void TrashBin::OnTriggerEnter(engine::Collider& other) { engine::Destroy(other.gameObject()); }
