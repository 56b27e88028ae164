#pragma once
// An on/off widget: each press flips `isOn`; its mark graphic is shown only while on. Like a button
// it dips under the finger and raises the cue "press".
#include "engine/core/Event.h"
#include "engine/ui/ActionRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    Toggle()
    {
        pressScale = 0.92f;
        pressCue = "press";
    }
    bool isOn = true;
    Ref<Graphic> graphic; // the mark, shown while on
    // Runs with the new value whenever it changes through SetIsOn or a press.
    Event<bool> onValueChanged;
    // Calls authored in content under "onValueChanged", run after each change.
    std::vector<ActionCall> onValueChangedCalls;

    void Reflect(Fields& f) override;
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn = value; }
    void OnPointerClick() override;
    // Hides the mark while off; the UI system calls it every frame after resetting the tints.
    void UpdateMark();
};

} // namespace engine
