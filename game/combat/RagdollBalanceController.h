#pragma once
// Keeps a two-legged ragdoll roughly upright and makes it stagger towards the player: every physics
// step a leg leaning too far from the ground's normal is turned back, with damping; at a fixed
// interval one leg, left and right by turns, is kicked mostly towards the player. Only while its
// enemy lives: a dead or missing enemy leaves the ragdoll to plain physics.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Enemy.h"

class RagdollBalanceController : public engine::Component {
    ENGINE_COMPONENT(RagdollBalanceController)
public:
    // Balance.
    float maxLegAngle = 30.f; // degrees from the ground normal before a leg is pushed back
    float balanceForce = 10.f;
    float balanceDamping = 0.5f;
    // Legs (each must carry a rigid body).
    engine::Ref<engine::GameObject> leftLeg;
    engine::Ref<engine::GameObject> rightLeg;
    // Random movement.
    float minRandomForce = 0.1f; // impulse
    float maxRandomForce = 0.5f;
    float randomForceInterval = 1.f; // seconds of scaled time between kicks
    bool enableRandomMovement = true;
    engine::Ref<engine::GameObject> targetTransform; // replaced by the player at start
    float targetDirectionWeight = 0.7f; // 0 fully random, 1 straight at the target
    engine::Ref<Enemy> agent;

    engine::Ref<engine::Rigidbody> leftLegRb;
    engine::Ref<engine::Rigidbody> rightLegRb;
    engine::Vector3 groundNormal{0.f, 1.f, 0.f};
    float nextRandomForceTime = 0.f;
    engine::Vector3 currentForceDirection;
    bool isLeftLegTurn = true;

    // How far below the controller the ground is looked for.
    static constexpr float GROUND_PROBE_LENGTH = 1.f;
    // Degrees; far below anything a designer sets, above the rounding of a measured angle.
    static constexpr float ANGLE_TOLERANCE = 0.001f;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    bool AgentAlive() const;
    void BalanceLeg(engine::GameObject* leg, engine::Rigidbody* body);
    void ApplyRandomForce();
};
