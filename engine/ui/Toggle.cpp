/*
 * Holds an on/off state that a click flips; SetIsOn runs the calls authored in content, then the
 * code listeners.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::Reflect(Fields& f)
{
    Selectable::Reflect(f);
    f("isOn", isOn);
    f("graphic", graphic);
    f("onValueChanged", onValueChangedCalls);
}

void Toggle::SetIsOn(bool value)
{
    if (isOn == value) return;
    // Stored before the calls run, so they read the new state.
    isOn = value;
    ActionRegistry::Run(onValueChangedCalls, this);
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick()
{
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::UpdateMark()
{
    if (Graphic* g = graphic.Get())
        if (!isOn) g->stateTint.a = 0.f;
}

} // namespace engine
