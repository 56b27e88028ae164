#pragma once
// Opacity and press handling for an object and everything below it. Alphas multiply down the tree;
// a group that is not interactable disables the widgets below it, one that does not block raycasts
// lets presses fall through to whatever lies behind.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Reflect(Fields& f) override;

    // Product of the alphas of the enabled groups on the object and its ancestors (clamped to 0..1 each).
    static float AlphaAt(const GameObject* go);
    // False when an enabled group on the object or an ancestor is not interactable.
    static bool InteractableAt(const GameObject* go);
    // Clamped alpha (content may hold anything).
    float EffectiveAlpha() const;
};

} // namespace engine
