#pragma once
// The HUD's clock: in level mode and the second set the seconds of the limit still left, turning
// the warning colour with a tick and a swell of the figure each second of the last `warnSeconds`;
// in infinite mode how long the run has lasted. Shown while a run is on and behind its end
// screen, hidden on the start overlay and the banner.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Text.h"

#include <string>

class LevelClockUI : public engine::Component {
    ENGINE_COMPONENT(LevelClockUI)
public:
    engine::Ref<engine::GameObject> panel; // what shows and hides (not this object: it keeps updating)
    engine::Ref<engine::Text> caption;
    engine::Ref<engine::Text> value;
    int warnSeconds = 10;
    engine::Color normalColour = engine::Color::white();
    engine::Color warnColour{1.f, 0.23f, 0.19f, 1.f};
    std::string tickClip = "点击";
    float swell = 0.3f; // how much the figure grows on a tick, as a fraction

    void Reflect(engine::Fields& f) override;
    void Update() override;

    // "M:SS" for a whole number of seconds (negative counts as 0).
    static std::string Format(int seconds);
    // Ticks played since the scene started (each second of the warning that counted down).
    int Ticks() const { return ticks; }
    bool IsWarning() const { return warning; }

private:
    void SetSwell(float k);
    int shownSeconds = -1;
    int ticks = 0;
    bool warning = false;
    float pulse = 0.f;
};
