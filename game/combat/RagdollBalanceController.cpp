/*
 * Splits its work between the physics step, which rights the legs, and the frame update, which
 * times the kicks. FixedUpdate refreshes groundNormal before both BalanceLeg calls, since they
 * measure the lean against it. Start looks up the leg bodies the other methods rely on and
 * switches the component off if either is missing.
 */
#include "game/combat/RagdollBalanceController.h"

#include "engine/content/Fields.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <algorithm>

using namespace engine;

void RagdollBalanceController::Start()
{
    // The player decides where the kicks lead, whatever was authored.
    targetTransform = World::Get().FindWithTag("Player");
    if (leftLeg) leftLegRb = leftLeg->GetComponent<Rigidbody>();
    if (rightLeg) rightLegRb = rightLeg->GetComponent<Rigidbody>();
    if (!leftLegRb || !rightLegRb) {
        Debug::LogError("腿部对象缺少Rigidbody组件！");
        SetEnabled(false);
    }
}

bool RagdollBalanceController::AgentAlive() const
{
    Enemy* e = agent.Get();
    return e && e->currentHealth > 0.f;
}

void RagdollBalanceController::FixedUpdate()
{
    if (!AgentAlive()) return;
    RaycastHit hit;
    // When the ray finds nothing, the last normal stays in force; before any ground has been found
    // that is straight up.
    if (Physics::Raycast(transform()->GetPosition(), Vector3::down(), hit, GROUND_PROBE_LENGTH)) groundNormal = hit.normal;
    // A leg cut off since the start is simply skipped.
    if (leftLeg && leftLegRb) BalanceLeg(leftLeg.Get(), leftLegRb.Get());
    if (rightLeg && rightLegRb) BalanceLeg(rightLeg.Get(), rightLegRb.Get());
}

void RagdollBalanceController::BalanceLeg(GameObject* leg, Rigidbody* body)
{
    float tilt = Vector3::Angle(leg->transform()->Up(), groundNormal);
    // A leg set at exactly the limit measures it only to float precision: that is not beyond it.
    if (tilt <= maxLegAngle + ANGLE_TOLERANCE) return;
    Vector3 up = body->GetRotation() * Vector3::up();
    // The cross product's length is the sine of the lean, and the angle multiplies it again. At 40
    // degrees with force 10 and a step of 0.02 s the torque is about 0.64 * 10 * 40 * 0.02 = 5.1.
    float a = Vector3::Angle(up, groundNormal);
    float dt = Time::fixedDeltaTime;
    // Turns the up axis towards the normal, harder the farther it leans.
    body->AddTorque(Vector3::Cross(up, groundNormal) * (balanceForce * a * dt), ForceMode::Force);
    // With damping 0.5 and a step of 0.02 s the leg keeps 99 percent of its spin per step. A leg
    // within the limit returned earlier and is not damped.
    body->SetAngularVelocity(body->GetAngularVelocity() * (1.f - balanceDamping * dt));
}

void RagdollBalanceController::Update()
{
    if (!AgentAlive() || !enableRandomMovement) return;
    if (Time::time >= nextRandomForceTime) {
        ApplyRandomForce();
        // Counted from now, not from the time that was due, so a long frame brings one kick and
        // not several to catch up.
        nextRandomForceTime = Time::time + randomForceInterval;
    }
}

void RagdollBalanceController::ApplyRandomForce()
{
    // Kicks need both legs: once one is gone, the other is not kicked either.
    if (!leftLegRb || !rightLegRb || !targetTransform) return;
    float strength = Random::Range(minRandomForce, maxRandomForce);
    Vector3 toward = (targetTransform->transform()->GetPosition() - transform()->GetPosition()).Normalized();
    // Height is dropped and the length restored, so a player above or below does not weaken the
    // pull sideways.
    toward.y = 0.f;
    toward.Normalize();
    float rx = Random::Range(-1.f, 1.f);
    float rz = Random::Range(-1.f, 1.f);
    Vector3 random = Vector3{rx, 0.f, rz}.Normalized();
    float w = std::clamp(targetDirectionWeight, 0.f, 1.f);
    // With weight 0.7, random (1, 0, 0) and toward (0, 0, 1) blend to (0.3, 0, 0.7), which
    // normalizes to about (0.39, 0, 0.92). Strength alone then sets the size of the kick.
    Vector3 direction = (random + (toward - random) * w).Normalized();
    currentForceDirection = direction * strength;
    Rigidbody* body = isLeftLegTurn ? leftLegRb.Get() : rightLegRb.Get();
    body->AddForce(currentForceDirection, ForceMode::Impulse);
    isLeftLegTurn = !isLeftLegTurn;
}

void RagdollBalanceController::Reflect(Fields& f)
{
    f("maxLegAngle", maxLegAngle);
    f("balanceForce", balanceForce);
    f("balanceDamping", balanceDamping);
    f("leftLeg", leftLeg);
    f("rightLeg", rightLeg);
    f("minRandomForce", minRandomForce);
    f("maxRandomForce", maxRandomForce);
    f("randomForceInterval", randomForceInterval);
    f("enableRandomMovement", enableRandomMovement);
    f("targetTransform", targetTransform);
    f("targetDirectionWeight", targetDirectionWeight);
    f("agent", agent);
}
