#pragma once
// The physics world in the frame loop: steps the simulation at the fixed step, keeps it in line with
// the scene (bodies, colliders and joints come and go with their components' OnEnable and OnDisable),
// writes simulated poses back to transforms and reports trigger entries and exits.
//
// One instance per engine run; it registers itself with the World when first asked for and is torn
// down with the engine's statics.
#include "engine/core/System.h"
#include "engine/math/Geometry.h"
#include "engine/physics/Physics.h"

#include <memory>
#include <string>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Joint;
class Rigidbody;

class PhysicsSystem : public System {
public:
    // The running instance, created (and added to the World) on first use.
    static PhysicsSystem& Get();
    // The running instance, or null when there is none.
    static PhysicsSystem* Existing();
    // Start-up: creates the instance and reads Settings/Physics.json from the resource folder.
    // False when the settings file could not be read (the default layers are in force then).
    static bool Install(const std::string& assetsRoot);

    ~PhysicsSystem() override;

    void PollInput() override;
    void FixedStep(float dt) override;

    // Components join and leave the simulation from OnEnable and OnDisable.
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Joint* joint);
    void Unregister(Joint* joint);

    // Builds what was added or changed in structure since the last call.
    void Flush();
    // Flush, then follows transforms moved since the last step (what queries see).
    void SyncTransforms();
    // Flush, then this body's own fields, colliders and transform (before a force or a read).
    void RefreshBody(Rigidbody& body);

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t layerMask,
                                      QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction triggers);
    // Drops contact pairs that the collision matrix no longer allows.
    void RefilterPairs();

    Bounds ColliderBounds(const Collider& collider);
    Rigidbody* AttachedBody(const Collider& collider);

    // Physics steps taken since the instance was made.
    long StepCount() const;
    // Bullet's world, for benchmarks and diagnostics.
    btDiscreteDynamicsWorld& BulletWorld();

private:
    PhysicsSystem();
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace engine
