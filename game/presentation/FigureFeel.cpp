/*
 * Hit only notes the direction and the two start times; LateUpdate turns them into a push and a
 * flash each frame and hands them to Apply, which writes them to a renderer. The push ages in
 * scaled time and the flash in real time, so either can end first. While a hit lasts, all
 * renderers below the object are written; otherwise just the figure's own one is, for its
 * breathing.
 */
#include "game/presentation/FigureFeel.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void FigureFeel::Reflect(Fields& f)
{
    f("breathe", breathe);
    f("breathePeriod", breathePeriod);
    f("swayDegrees", swayDegrees);
    f("swayPeriod", swayPeriod);
    f("feetHeight", feetHeight);
    f("flashColor", flashColor);
    f("flashTime", flashTime);
    f("knockDistance", knockDistance);
    f("knockTime", knockTime);
}

void FigureFeel::Start()
{
    own = GetComponent<MeshRenderer>();
    // Figures side by side do not breathe in step; the phase comes from the object, not from the
    // game's random numbers, which stay the game's.
    phase = float(gameObject()->Serial() % 97) / 97.f * 10.f;
}

void FigureFeel::HitFigureOf(GameObject* struck, Vector3 direction)
{
    for (Transform* t = struck ? struck->transform() : nullptr; t; t = t->GetParent())
        if (auto* feel = t->gameObject()->GetComponent<FigureFeel>()) {
            // The nearest figure upwards takes the blow and the walk ends there, so nested figures
            // do not both react.
            feel->Hit(direction);
            return;
        }
}

void FigureFeel::Hit(Vector3 direction)
{
    knockDirection = direction.Normalized();
    // A new hit during an old one restarts both clocks.
    knockAge = 0.f;
    flashStart = Time::realtimeSinceStartup;
}

void FigureFeel::Apply(MeshRenderer* r, Vector3 knock, bool idle, float flash)
{
    // The push is in world space but the offset is in the renderer's own, so each renderer needs
    // its own conversion.
    Vector3 local = knock == Vector3{} ? Vector3{} : r->transform()->InverseTransformVector(knock);
    if (idle) {
        float t = Time::time + phase;
        float breath = breathePeriod > 0 ? breathe * (0.5f - 0.5f * std::cos(2.f * kPi * t / breathePeriod)) : 0.f;
        float sway = swayPeriod > 0 ? swayDegrees * std::sin(2.f * kPi * t / swayPeriod) : 0.f;
        // Thinner as it gets taller: at the top of a breath of 0.025 the height is 1.025 and the
        // width 0.9875.
        Vector3 scale{1.f - breath * 0.5f, 1.f + breath, 1.f - breath * 0.5f};
        Quaternion rot = Quaternion::AngleAxis(sway, Vector3::forward());
        // About the feet, which stay on the ground.
        Vector3 feet{0, -feetHeight, 0};
        // Shifts the figure by however far scaling and rotating moved the feet. With feet 1 below
        // the pivot and a height of 1.025, they would sink by 0.025, so the offset is 0.025 up.
        r->SetRenderOffset(feet - rot * Vector3::Scale(scale, feet) + local, rot, scale);
    } else {
        r->SetRenderOffset(local, Quaternion::identity(), Vector3::one());
    }
    r->overlayColor = flashColor.WithAlpha(flashColor.a * flash);
}

void FigureFeel::LateUpdate()
{
    float flash = 0.f;
    if (flashStart >= 0.0 && flashTime > 0.f) {
        flash = 1.f - std::clamp(float(Time::realtimeSinceStartup - flashStart) / flashTime, 0.f, 1.f);
    }
    Vector3 knock;
    // Taken before the clocks are cleared below, so the frame that ends the reaction still writes
    // the last offset and flash to the children.
    bool reacting = knockAge >= 0.f || flashStart >= 0.0;
    if (knockAge >= 0.f) {
        knockAge += Time::deltaTime;
        // Out quickly, back slowly.
        const float out = 0.05f;
        // With a knockTime of 0.3, at 0.175 s the way back is half done; 0.5 squared leaves a
        // quarter of the distance, 0.04 of 0.16.
        float k = knockAge < out ? knockAge / out : 1.f - std::clamp((knockAge - out) / std::max(knockTime - out, 1e-3f), 0.f, 1.f);
        if (knockAge >= out) k *= k;
        knock = knockDirection * (knockDistance * k);
        if (knockAge >= knockTime) knockAge = -1.f;
    }
    if (flash <= 0.f) flashStart = -1.0;
    MeshRenderer* mine = own.Get();
    if (reacting) {
        // Everything drawn as part of the figure moves with it, a blade stuck in it as well.
        for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) Apply(r, knock, r == mine, flash);
    } else if (mine) {
        Apply(mine, {}, true, 0.f);
    }
}

void FigureFeel::OnDisable()
{
    // The children are cleared as well, since a hit may have moved and tinted them.
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        r->ClearRenderOffset();
        r->overlayColor.a = 0.f;
    }
}
