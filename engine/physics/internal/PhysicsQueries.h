#pragma once
// Ray and overlap queries against the simulated world. Results come in a defined, repeatable
// order: rays by distance, overlaps by collider creation; ties by creation.
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

// Whether a query with this setting reports triggers.
bool QueriesHitTriggers(QueryTriggerInteraction q);

// The hits of a ray from `origin` along the unit vector `direction`: the nearest only, or `all`
// (each collider once). A collider the ray starts inside is not hit.
std::vector<RaycastHit> CastRay(btCollisionWorld& world, Vector3 origin, Vector3 direction, float maxDistance,
                                uint32_t layerMask, bool hitTriggers, bool all);

// Every collider that `shape` at `pose` touches, each once.
std::vector<Collider*> OverlapShape(btCollisionWorld& world, btCollisionShape& shape, const btTransform& pose,
                                    uint32_t layerMask, bool hitTriggers);

} // namespace engine
