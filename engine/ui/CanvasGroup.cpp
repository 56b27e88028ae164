/*
 * Answers opacity and press queries by walking from an object up through its ancestors. Nothing is
 * cached, so a changed group counts from the next call, and disabled groups are skipped.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasGroup::Reflect(Fields& f)
{
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
}

// A NaN or infinite alpha counts as opaque, so it cannot spoil the product for everything below.
float CanvasGroup::EffectiveAlpha() const { return std::isfinite(alpha) ? std::clamp(alpha, 0.f, 1.f) : 1.f; }

float CanvasGroup::AlphaAt(const GameObject* go)
{
    float a = 1.f;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->GetParent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->enabled()) a *= g->EffectiveAlpha();
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* go)
{
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->GetParent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

} // namespace engine
