#include "game/combat/BladeFeel.h"

#include "engine/content/Fields.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/TrailRibbon.h"
#include "game/combat/SlicerController.h"

#include <cmath>

using namespace engine;

void BladeFeel::Reflect(Fields& f)
{
    f("body", body);
    f("wobbleDegrees", wobbleDegrees);
    f("wobbleFrequency", wobbleFrequency);
    f("wobbleTime", wobbleTime);
}

void BladeFeel::Start()
{
    slicer = GetComponent<SlicerController>();
    if (GameObject* b = body.Get()) restRotation = b->transform()->GetLocalRotation();
}

void BladeFeel::LateUpdate()
{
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
    if (t >= wobbleTime) {
        b->transform()->SetLocalRotation(restRotation);
        return;
    }
    // A damped swing about the blade's own sideways axis, as if it had bitten in and shivers.
    float fade = 1.f - t / wobbleTime;
    float angle = wobbleDegrees * fade * fade * std::sin(t * wobbleFrequency * 2.f * kPi);
    b->transform()->SetLocalRotation(restRotation * Quaternion::AngleAxis(angle, Vector3::forward()));
}
