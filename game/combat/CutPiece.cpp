/*
 * Takes a piece through flash, rest and shrink in Update, with negative values of bornAt and
 * shrink marking a flash that is over and a shrink not yet begun. The flash runs on real time and
 * the rest on scaled time.
 */
#include "game/combat/CutPiece.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

using namespace engine;

namespace {
int g_live = 0;
StaticReset g_reset([] { g_live = 0; });
} // namespace

int CutPiece::LiveCount() { return g_live; }

void CutPiece::Start()
{
    ++g_live;
    bornAt = Time::realtimeSinceStartup;
}

void CutPiece::OnDestroy()
{
    if (g_live > 0) --g_live;
}

void CutPiece::Update()
{
    if (bornAt >= 0.0) {
        // With flashTime 0.1, a piece 0.05 s old has k 0.5 and an overlay alpha of 0.4. A
        // flashTime of 0 gives k 0 without dividing.
        float k = flashTime > 0.f ? 1.f - std::clamp(float(Time::realtimeSinceStartup - bornAt) / flashTime, 0.f, 1.f) : 0.f;
        if (auto* r = GetComponent<MeshRenderer>()) r->overlayColor = Color(1, 1, 1, 0.8f * k);
        if (k <= 0.f) bornAt = -1.0;
    }
    age += Time::deltaTime;
    if (shrink < 0.f) {
        auto* body = GetComponent<Rigidbody>();
        bool resting = !body || body->GetVelocity().Magnitude() < restSpeed;
        // One frame at or above restSpeed starts the count again, so the rest must be unbroken.
        restTime = resting ? restTime + Time::deltaTime : 0.f;
        if (restTime >= restDelay || age >= maxLifetime) {
            shrink = 0.f;
            startScale = transform()->GetLocalScale();
            // It no longer takes part in the simulation while it shrinks away.
            for (auto* c : gameObject()->GetComponents<Collider>()) c->SetEnabled(false);
            if (body) body->isKinematic = true;
        }
        return;
    }
    shrink += Time::deltaTime;
    float k = 1.f - Mathf::Clamp01(shrink / shrinkTime);
    transform()->SetLocalScale(startScale * k);
    if (k <= 0.f) Destroy(gameObject());
}
