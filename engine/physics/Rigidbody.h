#pragma once
// A body moved by the physics simulation. The colliders on its object and on descendants without a
// body of their own make up its shape (several form a compound); its mass is spread over them by volume
// and its centre of mass is theirs.
//
// Dynamic bodies write their pose to the transform after every physics step; a kinematic body follows
// its transform instead. Authored fields may be changed at any time: they take effect at the next step,
// or at once when a force, a velocity or the centre of mass of this body is asked for.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

#include <cstdint>
#include <memory>

namespace engine {

struct BodyState;

// How AddForce and AddTorque apply their argument.
enum class ForceMode {
    Force = 0,          // continuous, scaled by mass: acts over the next physics step
    Impulse = 1,        // instantaneous change of momentum
    VelocityChange = 2, // instantaneous change of velocity, whatever the mass
    Acceleration = 5,   // continuous, whatever the mass
};

enum class RigidbodyInterpolation {
    None,        // the transform shows the pose of the last step
    Interpolate, // the transform shows a pose between the last two steps, for smooth motion
    Extrapolate, // the transform shows the last pose carried forward by the velocity
};

enum class CollisionDetectionMode {
    Discrete,
    Continuous, // sweeps fast motion so that thin obstacles stop the body
    ContinuousDynamic,
    ContinuousSpeculative,
};

// Axes of motion held fixed, as flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) { return (int(set) & int(flag)) == int(flag); }

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    float mass = 1.f;
    // Linear damping: each step divides the velocity by (1 + drag x step length) before the step's
    // forces and gravity add to it.
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by its transform; pushes dynamic bodies but is not pushed.
    bool isKinematic = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Rigidbody();
    ~Rigidbody() override;
    void Reflect(Fields& f) override;

    // Velocity of the centre of mass, units per second.
    Vector3 GetVelocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second about each world axis.
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    // The object's pose as the simulation has it (the transform may show an interpolated one).
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    // In world space; the object's position while the body is out of the simulation.
    Vector3 worldCenterOfMass() const;

    // World-space force or torque; ignored by kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `explosionPosition` (lowered by upwardsModifier): along the line to
    // its world centre of mass, with explosionForce x (1 - distance / explosionRadius), nothing beyond
    // the radius. A radius of 0 or less applies the full force at any distance.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    // A resting body sleeps (is not simulated) until something touches it, a force acts on it or
    // WakeUp is called; Sleep stops it and puts it to sleep at once. Neither applies to kinematic bodies.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

    // Internal: the simulation state, owned here and run by the physics system.
    std::unique_ptr<BodyState> state;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::ForceMode, {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}})
ENGINE_ENUM_NAMES(engine::RigidbodyInterpolation, {{"None", 0}, {"Interpolate", 1}, {"Extrapolate", 2}})
ENGINE_ENUM_NAMES(engine::CollisionDetectionMode,
                  {{"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}})
ENGINE_ENUM_NAMES(engine::RigidbodyConstraints,
                  {{"None", 0}, {"FreezePositionX", 2}, {"FreezePositionY", 4}, {"FreezePositionZ", 8},
                   {"FreezeRotationX", 16}, {"FreezeRotationY", 32}, {"FreezeRotationZ", 64}, {"FreezePosition", 14},
                   {"FreezeRotation", 112}, {"FreezeAll", 126}})
