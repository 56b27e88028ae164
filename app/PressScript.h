#pragma once
// Scripted presses (--press PATH, repeatable): each button, named by its scene path as
// --dump-scene shows it ("/Canvas/EndUI/WinObj/WinHomeButton"), is pressed in turn through the real
// pointer path. A button is pressed once it has been up (active, pressable and the front-most
// widget at its centre) for a human pause of 0.5 s of unscaled game time after the previous
// scripted press; unscaled time keeps headless runs deterministic and works behind a slowed panel.
#include "engine/core/System.h"

#include <string>
#include <vector>

namespace engine {
class ScriptedInput;
class Selectable;
} // namespace engine

class PressScript : public engine::System {
public:
    static constexpr float HUMAN_PAUSE = 0.5f;
    // The entry that presses the back key (Escape) instead of a button, 0.5 s after the previous press.
    static constexpr const char* BACK_KEY = "key:Escape";

    PressScript(std::vector<std::string> paths, engine::ScriptedInput* pointer);

    void EndFrame() override;

    // The widget at a scene path ("/Root/Child/..."), active or not, in the active scene then the
    // persistent one; among same-named siblings the first that is up wins. Null when none.
    static engine::Selectable* Resolve(const std::string& path);
    // Whether a press at the widget's centre would reach it now.
    static bool IsUp(const engine::Selectable* widget);

    // The next scripted button is up, or a scripted press is still being handled: autoplay then
    // leaves the pointer to the script.
    bool HoldsPointer() const;
    bool Done() const { return next >= paths.size(); }
    int PressesMade() const { return int(next); }
    void WriteSummary(std::string& fields) const;

private:
    std::vector<std::string> paths;
    engine::ScriptedInput* pointer;
    size_t next = 0;
    float upFor = 0.f; // unscaled seconds the next button has been up
    int sincePress = 1000; // frames since the last scripted press
};
