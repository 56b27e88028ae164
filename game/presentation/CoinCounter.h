#pragma once
// A coin label that counts up to a new balance instead of jumping to it: over `duration` seconds
// of real time (so also behind a slowed-down end screen), with a small ting and a little swell of
// the label on each of up to `ticks` steps. A lower balance (coins spent) and the first balance
// shown are written at once. Whatever writes the balance calls Show; the label ends on exactly the
// balance given last.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

class CoinCounter : public engine::Component {
    ENGINE_COMPONENT(CoinCounter)
public:
    engine::Ref<engine::Text> label; // none: the text on the same object
    float duration = 0.6f;
    int ticks = 8;
    std::string tickClip = "金币";
    float swell = 0.14f;             // how much the label grows on a step, as a fraction

    void Reflect(engine::Fields& f) override;
    void Update() override;
    void OnDisable() override;

    void Show(int coins);
    // Shows `coins` at once, without counting; the next Show counts on from it.
    void Reset(int coins);
    // The number on the label now, and the one it is counting to.
    int Shown() const { return shown; }
    int Target() const { return target; }
    bool IsCounting() const { return counting; }

    // Shows the balance on `label`: through its counter when it has one, else written at once.
    static void ShowOn(engine::Text* label, int coins);

private:
    engine::Text* Label() const;
    void Write(int value);
    void SetSwell(float k);
    bool hasValue = false, counting = false;
    int from = 0, target = 0, shown = 0, stepsPlayed = 0;
    float elapsed = 0.f, pulse = 0.f;
};
