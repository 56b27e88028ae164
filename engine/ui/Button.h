#pragma once
// A pressable widget: a press and release over it runs its authored calls, then its listeners. It
// dips under the finger and springs back, and raises the cue "press" as the finger goes down.
#include "engine/core/Event.h"
#include "engine/ui/ActionRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    Button()
    {
        pressScale = 0.92f;
        pressCue = "press";
    }
    // Listeners added by code: onClick.Add(this, &GameApp::AddCoin), onClick.RemoveAll().
    Event<> onClick;
    // Calls authored in content under "onClick".
    std::vector<ActionCall> onClickCalls;

    void Reflect(Fields& f) override;
    // Runs the press as if the player had made it, when the button is active and pressable.
    void Click();
    void OnPointerClick() override { Click(); }
};

} // namespace engine
