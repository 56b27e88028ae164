#include "game/combat/CutPiece.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {
int g_live = 0;
StaticReset g_reset([] { g_live = 0; });
} // namespace

int CutPiece::LiveCount() { return g_live; }

void CutPiece::Start() { ++g_live; }

void CutPiece::OnDestroy()
{
    if (g_live > 0) --g_live;
}

void CutPiece::Update()
{
    age += Time::deltaTime;
    if (shrink < 0.f) {
        auto* body = GetComponent<Rigidbody>();
        bool resting = !body || body->GetVelocity().Magnitude() < restSpeed;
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
