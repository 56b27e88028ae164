#pragma once
// Scene queries and global physics settings.
//
// Queries see the scene as it is at the call: objects created, moved, re-parented or removed since the
// last physics step are brought up to date first. Colliders of objects marked for destruction are no
// longer found. Results come in a fixed order, so a run repeats exactly.
#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <string>
#include <vector>

namespace engine {

class Collider;
struct Ray;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    // Acceleration of bodies that use gravity, in units per second squared.
    static inline Vector3 gravity{0.f, -9.81f, 0.f};
    // Whether queries report trigger colliders when a query does not say.
    static inline bool queriesHitTriggers = true;

    static constexpr uint32_t AllLayers = LayerMask::Everything;
    static constexpr uint32_t DefaultRaycastLayers = LayerMask::DefaultRaycastLayers;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The closest hit along the ray within maxDistance; a ray that starts inside a collider does not
    // hit that collider. `direction` need not be unit length (a zero direction hits nothing).
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray crosses, nearest first (one hit per collider).
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders overlapping the box (centre, half extents, rotation), ordered by creation.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             uint32_t layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping the sphere, ordered by creation.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, uint32_t layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether bodies on these layers touch each other (the collision matrix).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Brings the physics world up to date with the transforms now (queries do this themselves).
    static void SyncTransforms();

    // Reads gravity, query settings, layer names and the collision matrix from a settings file
    // (Settings/Physics.json). A missing or broken file is logged and leaves the defaults.
    static bool LoadSettings(const std::string& filePath);
};

} // namespace engine
