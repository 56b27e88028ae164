#pragma once
// The built-in player: waits for play, picks a live enemy (an imp in clear view first, then a
// straw man, otherwise the nearest) and swipes across it through the real pointer path; at the
// win panel it presses continue, at the lose panel restart. On the first scene it agrees to the
// protocol as a player would, so its runs still reach the game.
// In a window it is a demo mode; headless with --levels N it ends the run at the N-th win.
// With --human it plays at a person's pace and precision (one throw per 0.8 s at most, a reaction
// delay before each new target, a seeded aim error), to measure what the levels ask of a player.
#include "app/Options.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Vector.h"

#include <random>
#include <string>
#include <vector>

namespace engine {
class ScriptedInput;
class GameObject;
} // namespace engine

class Autoplay : public engine::System {
public:
    // With a press script, the script's next button wins over autoplay's own choice while it is up.
    Autoplay(const Options& options, engine::ScriptedInput* pointer, const class PressScript* script = nullptr)
        : opts(options), pointer(pointer), script(script), humanRandom(options.hasSeed ? options.seed : 1)
    {
    }

    void EndFrame() override;
    void WriteSummary(std::string& fields) const;

    int levelsWon = 0;
    int levelsLost = 0;

private:
    enum class Phase { Idle, Swiping, Pressing };
    // `aimError` shifts the swipe's middle on the screen, in pixels.
    void PlanSwipe(engine::GameObject* enemy, engine::Vector2 aimError = {});
    // --human: throws at the enemy that a person would aim at, when a person could; true when the
    // frame was spent on it.
    void PlayAsHuman(engine::GameObject* enemy);
    // --human: the next step of the swipe under way (one pointer move per frame).
    void ContinueSwipe();
    static engine::Vector2 AimPoint(engine::GameObject* enemy);
    // The level under way has just been cleared: note how much of its limit was left.
    void NoteClear();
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
    // What the line of sight from `eye` to the figure meets first, when that is not the figure.
    static engine::GameObject* InTheWay(engine::GameObject* go, engine::Vector3 eye);
    // The live enemy that `part` belongs to, or null.
    static engine::GameObject* EnemyOf(engine::GameObject* part);

    const Options& opts;
    engine::ScriptedInput* pointer;
    const class PressScript* script;
    Phase phase = Phase::Idle;
    int wait = 0;          // frames to wait before the next action
    bool winSeen = false;  // the win panel currently up was counted
    bool quitWhenIdle = false; // --levels reached: the run ends once the press script and a clip are done
    bool loseSeen = false;
    // --variety state
    int menuVisits = 0;
    bool inMenu = false, upgradeBought = false, offerTaken = false;
    bool letGo = false; // the level under way is let go (no throws) until it is lost
    long playFrames = 0; // frames of play in the current game visit
    int promptPresses = 0; // presses on the prompt that is up
    int menuFrames = 0;    // frames of the current menu visit spent looking for the upgrade
    // --human state: its own generator (seeded from --seed), so its noise leaves the game's alone.
    std::mt19937_64 humanRandom;
    double nextThrowAt = 0;  // unscaled seconds: the earliest next throw
    engine::Ref<engine::GameObject> aimedAt; // the figure the last throw (or reaction) was for
    bool clearNoted = false;
    static constexpr int SWIPE_STEPS = 4; // frames from press to release
    struct Swipe {
        engine::Ref<engine::GameObject> target;
        engine::Vector2 from, delta, error;
        int step = 0;
    } swipe;
    struct Clear {
        int level;
        float limit, left; // seconds
    };
    std::vector<Clear> clears;
};
