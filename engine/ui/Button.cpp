/*
 * Lets a click through only while the button is enabled and interactable, then passes the button
 * itself to its authored calls.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Reflect(Fields& f)
{
    Selectable::Reflect(f);
    f("onClick", onClickCalls);
}

void Button::Click()
{
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ActionRegistry::Run(onClickCalls, this);
    onClick.Invoke();
}

} // namespace engine
