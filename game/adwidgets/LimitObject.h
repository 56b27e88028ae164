#pragma once
// Hides its object while the ad-limit policy restricts ads (listed place, office hours, release
// moment of ads or of the treasure offer ahead); never shows it again. Checks that need the
// policy wait for the ad manager to have created it.
#include "engine/core/Component.h"

class LimitObject : public engine::Component {
    ENGINE_COMPONENT(LimitObject)
public:
    bool useLocationLimit = false;
    bool useWorkingTimeLimit = false;
    bool useTimeLimit = false;
    bool useTreasureLimit = false;

    void Reflect(engine::Fields& f) override;
    void Awake() override { Check(); }
    void Update() override
    {
        if (!checked) Check();
    }

private:
    void Check();
    bool checked = false;
};
