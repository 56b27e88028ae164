#pragma once
// The camera rig: turns the camera towards the nearest enemy and shakes it on request, with a
// short slow motion after a cut.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class CameraController : public engine::Component {
    ENGINE_COMPONENT(CameraController)
public:
    engine::Ref<engine::GameObject> target; // the transform's object; replaced by the periodic search
    float smoothSpeed = 5.f;
    float lookAheadFactor = 2.f;
    float maxRotationAngle = 30.f;
    float collisionShakeIntensity = 0.1f;
    float sliceShakeIntensity = 0.3f;
    float shakeDuration = 0.2f;
    float slowMotionTimeScale = 0.3f;
    float sliceSlowMotionDuration = 0.5f;
    // Real seconds the action stands still when a cut lands, before the slow motion takes over.
    float hitStopDuration = 0.05f;

    bool isShaking = false;
    float originalTimeScale = 1.f;
    float searchInterval = 0.5f;
    float searchTimer = 0.f;

    void TriggerCollisionShake();
    void TriggerSliceShake();
    void SetTarget(engine::GameObject* newTarget) { target = newTarget; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine Shake(float intensity);
    engine::Routine SlowMotion(float duration);
    void FindNearestEnemy();
};
