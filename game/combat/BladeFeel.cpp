/*
 * Adjusts a blade's body object in two separate ways, by local scale and by local rotation.
 * FitToView measures the meshes once and then scales them by their distance from the camera;
 * LateUpdate repeats it until full size is reached. LateUpdate also watches the SlicerController
 * for the moment of sticking, records the time in stuckAt and derives the quiver from it.
 */
#include "game/combat/BladeFeel.h"

#include "engine/content/Fields.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/TrailRibbon.h"
#include "game/combat/SlicerController.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void BladeFeel::Reflect(Fields& f)
{
    f("body", body);
    f("wobbleDegrees", wobbleDegrees);
    f("wobbleFrequency", wobbleFrequency);
    f("wobbleTime", wobbleTime);
    f("maxScreenShare", maxScreenShare);
}

float BladeFeel::FitToView()
{
    GameObject* b = body.Get();
    Camera* cam = Camera::main();
    if (!b || !cam) return pictureScale;
    // Measured once, at local scale one, so an earlier shrink cannot distort the result. The span
    // includes the parents' scale, so the blade must have its final size before the first call.
    // Setting 0 first means a body without meshes is not searched again and shows whole.
    if (fullSpan < 0.f) {
        fullSpan = 0.f;
        b->transform()->SetLocalScale(Vector3::one());
        for (auto* filter : b->GetComponentsInChildren<MeshFilter>()) {
            const MeshPtr& mesh = filter->sharedMesh();
            if (!mesh) continue;
            Vector3 size = mesh->bounds.size();
            Vector3 lossy = filter->transform()->GetLossyScale();
            float span = std::max({std::fabs(size.x * lossy.x), std::fabs(size.y * lossy.y), std::fabs(size.z * lossy.z)});
            fullSpan = std::max(fullSpan, span);
        }
    }
    float k = 1.f;
    if (fullSpan > 0.f) {
        Transform* eye = cam->transform();
        float depth = Vector3::Dot(transform()->GetPosition() - eye->GetPosition(), eye->Forward());
        // What the screen's height spans at that depth.
        float view = 2.f * std::max(depth, 0.f) * std::tan(cam->fieldOfView * 0.5f * Deg2Rad);
        // With a 60 degree view, a share of 0.12 and a span of 0.5, depth 1 gives about 0.28;
        // depth 4 would give 1.1 and is held at 1.
        k = std::clamp(maxScreenShare * view / fullSpan, 0.f, 1.f);
    }
    if (k != pictureScale || k < 1.f) b->transform()->SetLocalScale(Vector3::one() * k);
    pictureScale = k;
    return k;
}

void BladeFeel::Start()
{
    slicer = GetComponent<SlicerController>();
    if (GameObject* b = body.Get()) restRotation = b->transform()->GetLocalRotation();
}

void BladeFeel::LateUpdate()
{
    // Once the picture reaches full size this stops, so a blade does not shrink again later.
    if (pictureScale < 1.f) FitToView();
    SlicerController* s = slicer.Get();
    if (!s) return;
    if (!IsStuck()) {
        // A stuck blade is the one that has acted and now rides on its target.
        if (!s->hasSliced || !transform()->GetParent()) return;
        stuckAt = Time::time;
        if (auto* trail = GetComponent<TrailRibbon>()) trail->emitting = false;
    }
    GameObject* b = body.Get();
    if (!b) return;
    float t = Time::time - stuckAt;
    // This also keeps a wobbleTime of 0 from reaching the division below.
    if (t >= wobbleTime) {
        b->transform()->SetLocalRotation(restRotation);
        return;
    }
    // A damped swing about the blade's own sideways axis, as if it had bitten in and shivers.
    float fade = 1.f - t / wobbleTime;
    // The fade is squared: halfway through wobbleTime the swing's limit is a quarter, 4 of 16
    // degrees.
    float angle = wobbleDegrees * fade * fade * std::sin(t * wobbleFrequency * 2.f * kPi);
    b->transform()->SetLocalRotation(restRotation * Quaternion::AngleAxis(angle, Vector3::forward()));
}
