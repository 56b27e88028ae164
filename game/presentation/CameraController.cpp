#include "game/presentation/CameraController.h"

#include "engine/content/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cfloat>

using namespace engine;

void CameraController::Reflect(Fields& f)
{
    f("target", target);
    f("smoothSpeed", smoothSpeed);
    f("lookAheadFactor", lookAheadFactor);
    f("maxRotationAngle", maxRotationAngle);
    f("collisionShakeIntensity", collisionShakeIntensity);
    f("sliceShakeIntensity", sliceShakeIntensity);
    f("shakeDuration", shakeDuration);
    f("slowMotionTimeScale", slowMotionTimeScale);
    f("sliceSlowMotionDuration", sliceSlowMotionDuration);
    f("hitStopDuration", hitStopDuration);
}

// Normal speed is 1 whatever the scale was when the rig started: a scene entered from behind a
// slowed panel must not make 0.1 the speed every slow motion returns to.
void CameraController::Start() { originalTimeScale = 1.f; }

void CameraController::Update()
{
    searchTimer += Time::deltaTime;
    if (searchTimer < searchInterval) return;
    searchTimer = 0.f;
    FindNearestEnemy();
}

void CameraController::FindNearestEnemy()
{
    auto enemies = World::Get().FindGameObjectsWithTag("Enemy");
    target.Reset();
    float best = FLT_MAX;
    Vector3 here = transform()->GetPosition();
    for (GameObject* e : enemies) {
        float d = Vector3::Distance(e->transform()->GetPosition(), here);
        // Strictly nearer only: on a tie the first one found wins.
        if (d < best) {
            best = d;
            target = e;
        }
    }
}

void CameraController::LateUpdate()
{
    Transform* cam = transform();
    Vector3 desired = Vector3::forward();
    if (GameObject* t = target.Get()) {
        Vector3 aim = t->transform()->GetPosition() + t->transform()->Forward() * lookAheadFactor;
        desired = aim - cam->GetPosition();
        Vector3 forward = cam->Forward();
        if (Vector3::Angle(desired, forward) > maxRotationAngle)
            desired = Vector3::RotateTowards(forward, desired, maxRotationAngle * Deg2Rad, 0.f);
    }
    Quaternion look = Quaternion::LookRotation(desired, Vector3::up());
    cam->SetRotation(Quaternion::Lerp(cam->GetRotation(), look, smoothSpeed * Time::deltaTime));
}

void CameraController::TriggerCollisionShake()
{
    if (isShaking) return;
    StartRoutine(Shake(collisionShakeIntensity));
}

void CameraController::TriggerSliceShake()
{
    if (isShaking) return;
    StartRoutine(Shake(sliceShakeIntensity));
    if (hitStopDuration > 0.f) Time::Hold(hitStopDuration);
    StartRoutine(SlowMotion(sliceSlowMotionDuration));
}

Routine CameraController::Shake(float intensity)
{
    isShaking = true;
    Vector3 origin = transform()->GetPosition();
    float elapsed = 0.f;
    while (elapsed < shakeDuration) {
        float rx = Random::Range(-1.f, 1.f);
        float ry = Random::Range(-1.f, 1.f);
        transform()->SetPosition(origin + Vector3(rx * intensity, ry * intensity, 0.f));
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    transform()->SetPosition(origin);
    isShaking = false;
}

Routine CameraController::SlowMotion(float duration)
{
    // Behind a panel that already slows the game (a cut behind the lose panel) there is no slow
    // motion: it would speed the game up, then leave it at normal speed under the panel.
    if (Time::timeScale <= slowMotionTimeScale) co_return;
    Time::timeScale = slowMotionTimeScale;
    co_await WaitRealtime(duration);
    // Another screen (pause, end of level) may have set its own time scale meanwhile; only undo
    // our own slow motion.
    if (Time::timeScale == slowMotionTimeScale) Time::timeScale = originalTimeScale;
}
