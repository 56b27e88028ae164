#pragma once
// The lose panel's words: why the run was lost (the time ran out, a fireball hit, a figure reached
// the player) and, after an infinite run, how long it lasted and the best so far, which it records.
// Filled each time the panel comes up.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class LosePanelUI : public engine::Component {
    ENGINE_COMPONENT(LosePanelUI)
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> tip;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    // Writes the texts for the run that was lost last.
    void Refresh();

private:
    std::string authoredTitle, authoredTip; // for a loss that names no reason
};
