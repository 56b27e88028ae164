/*
 * Works out whether a widget can be pressed, its state colour and its springy press scale. Punch
 * and AdvancePressMotion share feedback, the current scale, and feedbackSpeed. Punch drops the
 * scale at once, and later AdvancePressMotion calls bring it to rest.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Selectable::Reflect(Fields& f)
{
    f("interactable", interactable);
    f("transition", transition);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("pressScale", pressScale);
    f("pressCue", pressCue);
}

void Selectable::Punch()
{
    if (!(pressScale > 0.f) || pressScale == 1.f) return;
    // The minimum keeps a scale that is already deeper than pressScale, so a repeated punch never
    // jumps outwards.
    feedback = std::min(feedback, pressScale);
    feedbackSpeed = 0.f;
}

bool Selectable::AdvancePressMotion(float dt)
{
    float target = IsPressed() && pressScale > 0.f ? pressScale : 1.f;
    if (feedback == target && feedbackSpeed == 0.f) return target != 1.f;
    // A damped spring, either way: it passes its target by about a fifth of the way and settles
    // within about a third of a second.
    const float stiffness = 900.f, damping = 26.f;
    // A long stall counts as at most 0.1 seconds, which bounds the loop below to about 24 steps.
    dt = std::clamp(dt, 0.f, 0.1f);
    // Small fixed steps keep this stiff spring stable at low frame rates. From rest at 1 with
    // target 0.92, the first full step gives speed -0.3 and scale 0.99875.
    for (float left = dt; left > 0.f; left -= 1.f / 240.f) {
        float h = std::min(left, 1.f / 240.f);
        feedbackSpeed += (stiffness * (target - feedback) - damping * feedbackSpeed) * h;
        feedback += feedbackSpeed * h;
    }
    // Both must be small, since the spring also crosses its target at full speed.
    if (std::fabs(feedback - target) < 1e-3f && std::fabs(feedbackSpeed) < 1e-2f) {
        feedback = target;
        feedbackSpeed = 0.f;
    }
    // Stays true while a press is held, even at rest, because the scale still differs from 1.
    return feedback != 1.f || feedbackSpeed != 0.f || target != 1.f;
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

Graphic* Selectable::TargetGraphic() const
{
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::StateColor() const
{
    if (transition == SelectableTransition::None) return Color::white();
    // Tested before the press, so a widget disabled while held shows the disabled colour.
    if (!IsInteractable()) return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

} // namespace engine
