#pragma once
// Headless control of the game scene for tests and for checking a build from outside:
// --mode stores the game mode, --start presses the start control, --summary reports the result.
#include "app/Options.h"
#include "engine/core/System.h"

#include <string>

class GameControl : public engine::System {
public:
    explicit GameControl(const Options& options) : opts(options) {}

    // Before the start scene loads: the mode must be stored before the shell reads it.
    void BeforeStartScene();
    // Whether the game's content holds what no level can be played without: both upgrade tables
    // with rows, a weapon catalogue whose every weapon has its template, levels in both level sets,
    // the physics layers. False, after one line naming the file and what is missing, when not.
    static bool CheckPlayableContent(bool physicsSettingsRead);
    // Fields of the summary line: coins, level, and how the run stands.
    void WriteSummary(std::string& fields) const;

    void EndFrame() override;

private:
    const Options& opts;
    bool startPressed = false;
};
