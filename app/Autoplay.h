#pragma once
// The built-in player: waits for play, picks a live enemy (an imp in clear view first, then a
// straw man, otherwise the nearest) and swipes across it through the real pointer path; at the
// win panel it presses continue, at the lose panel restart. On the first scene it agrees to the
// protocol as a player would, so its runs still reach the game.
// In a window it is a demo mode; headless with --levels N it ends the run at the N-th win.
#include "app/Options.h"
#include "engine/core/System.h"
#include "engine/math/Vector.h"

#include <string>

namespace engine {
class ScriptedInput;
class GameObject;
} // namespace engine

class Autoplay : public engine::System {
public:
    // With a press script, the script's next button wins over autoplay's own choice while it is up.
    Autoplay(const Options& options, engine::ScriptedInput* pointer, const class PressScript* script = nullptr)
        : opts(options), pointer(pointer), script(script)
    {
    }

    void EndFrame() override;
    void WriteSummary(std::string& fields) const;

    int levelsWon = 0;
    int levelsLost = 0;

private:
    enum class Phase { Idle, Swiping, Pressing };
    void PlanSwipe(engine::GameObject* enemy);
    bool PressButton(const char* name);
    void PlayMenu();
    // A button of that name is up (shown, pressable, front-most at its centre).
    bool ButtonUp(const char* name) const;
    // The enemy to aim at: an imp, then a straw man, in clear view; otherwise the nearest.
    engine::GameObject* NearestLiveEnemy() const;
    // --variety: a menu visit buys the lower upgrade and picks the mode after the saved one; a game
    // visit takes the coin offer once; every other win goes home to the overlay and lets the next
    // level go (a loss leads back to the menu), as does a long infinite run.
    bool VarietyInMenu();
    bool VarietyInGame(bool win, bool lose, bool playing);
    // An offer's prompt is up: confirm it once, then leave it by its way back.
    bool HandlePrompt();
    const char* NextModeButton();
    static bool InClearView(engine::GameObject* go, engine::Vector3 eye);

    const Options& opts;
    engine::ScriptedInput* pointer;
    const class PressScript* script;
    Phase phase = Phase::Idle;
    int wait = 0;          // frames to wait before the next action
    bool winSeen = false;  // the win panel currently up was counted
    bool loseSeen = false;
    // --variety state
    int menuVisits = 0;
    bool inMenu = false, upgradeBought = false, offerTaken = false;
    bool letGo = false; // the level under way is let go (no throws) until it is lost
    long playFrames = 0; // frames of play in the current game visit
    int promptPresses = 0; // presses on the prompt that is up
    int menuFrames = 0;    // frames of the current menu visit spent looking for the upgrade
};
