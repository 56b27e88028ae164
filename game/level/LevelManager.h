#pragma once
// Runs the play of the game scene one level (or one infinite run) at a time: starts the level,
// counts its time limit, ends it as won or lost, pays the reward and carries out the end-screen
// choices. In infinite mode it also spawns monsters. It knows nothing of the screens: it raises
// its events and the shell shows what they say.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/level/BestMoment.h"
#include "game/level/Enemy.h"
#include "game/level/LevelDataSO.h"

#include <functional>
#include <memory>
#include <vector>

// Why a run was lost.
enum class LoseReason {
    None,     // not lost (or lost by a call that named no reason)
    Time,     // the time limit ran out
    Fireball, // a ranged enemy's fireball reached the player
    Reached,  // a figure walked into the player
};

// The reason's word in the run summary: "time", "fireball", "reached", or "" for None.
const char* LoseReasonName(LoseReason reason);

// How a run ended, as the end screen shows it.
struct RunEnd {
    bool won = false;
    int reward = 0; // coins the win paid (0 for a loss)
};

class LevelManager : public engine::Component {
    ENGINE_COMPONENT(LevelManager)
public:
    static engine::Ref<LevelManager> Instance();

    std::shared_ptr<LevelDataSO> normalLevelDataSO;
    std::shared_ptr<LevelDataSO> shanHaiLevelDataSO;
    engine::Ref<engine::GameObject> levelContainer;
    float levelStartDelay = 1.f;
    float levelEndDelay = 2.f;
    std::shared_ptr<engine::Template> infiniteMapTemplate;
    std::vector<std::shared_ptr<engine::Template>> monsterTemplates;
    float monsterSpawnInterval = 5.f;
    int maxMonstersOnScreen = 5;

    engine::Ref<engine::GameObject> currentLevel;
    bool isLevelActive = false;
    int currentLevelIndex = 0;
    float levelTimer = 0.f;
    bool isTimerRunning = false;
    int gameMode = 1;
    engine::RoutineHandle monsterSpawnRoutine;
    std::vector<engine::Ref<engine::GameObject>> activeMonsters;
    // Monsters whose figure has died: their root stays while its cut pieces lie there, and goes
    // once it holds nothing.
    std::vector<engine::Ref<engine::GameObject>> spentMonsters;
    bool isCompleting = false;
    // The current (or, after it ended, the last) run's best moment, for a clip of it.
    BestMoment bestMoment;

    // What the screens of the scene follow (the shell listens):
    // a run started; `fromStart`: by the start overlay's control (StartLevel(true)).
    engine::Event<bool> OnRunStarted;
    // A run ended: a win once its completion delay has paid the reward, a loss at once; a level
    // that cannot be played (none left in the catalogue) ends as lost as it starts.
    engine::Event<const RunEnd&> OnRunEnded;
    // The player went back to the main overlay (ReturnToMain).
    engine::Event<> OnReturnedToMain;
    // The next run's banner is due (Continue, RestartLevel, the double reward): `levelIndex` is the
    // level it plays; the banner's end calls NextLevel().
    engine::Event<int> OnNextRunDue;
    // Whether the screens let the player throw now (the shell answers: playing, no pause panel
    // and no end-screen panel up); none set: nobody throws.
    std::function<bool()> screensLetPlayerThrow;

    void StartLevel(bool isStart);
    // Starts the win of the active run; ignored once the run is decided (won or lost).
    void CompleteLevel();
    // Loses the active run for `reason`; ignored once the run is decided: the first of the win
    // and the loss counts.
    void FailLevel(LoseReason reason = LoseReason::None);
    void ReturnToMain();
    void Continue();
    // Asks for the double reward's video; the win panel stays while it is up (see AwaitDoubleReward).
    void DoubleReward();
    // Real seconds the win panel shows the doubled coins before the next level's banner.
    static constexpr float DOUBLED_REWARD_SHOWN_SECONDS = 1.5f;
    void RestartLevel();
    void NextLevel();
    bool IsLevelActive() const { return isLevelActive; }
    // Seconds of the current level's time limit still left (0 in infinite mode). It counts down
    // only while isClockCounting(); it stops at the kill that wins the level.
    float GetRemainingTime() const { return levelTimer; }
    int GetCurrentLevelIndex() const { return currentLevelIndex; }

    // The clock counted in this frame: a run is on and the player can throw (no pause panel,
    // end-screen panel or prompt up, the game not in the background). Catalogue runs count
    // their limit down, infinite runs count elapsedTime() up.
    bool isClockCounting() const { return clockCounting; }
    // Seconds the current (or, after it ended, the last) infinite run has lasted, counted like the
    // limit; 0 before the first infinite run of the scene.
    float elapsedTime() const { return infiniteElapsed; }
    // The time limit of the level being played (or last played), seconds; 0 in infinite mode.
    float timeLimit() const { return currentTimeLimit; }
    // Why the last lost run was lost; None from each new start until a loss.
    LoseReason loseReason() const { return lastLoseReason; }
    // Seconds of the limit that were left at the kill that won the last won level (0 before any).
    float winTimeLeft() const { return lastWinTimeLeft; }
    // Coins the last won level paid: its reward once paid, twice after the double reward's video
    // paid (0 until the win's delay has paid).
    int wonReward() const { return lastWonReward; }
    // Seconds of the limit left when the last catalogue level ended, won or lost (0 when the
    // time ran out, and before any level ended).
    float endTimeLeft() const { return lastEndTimeLeft; }
    LevelDataSO* GetCurrentLevelDataSO() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    void StartNormalMode();
    void StartInfiniteMode();
    engine::Routine CompleteLevelRoutine(int serial);
    engine::Routine AwaitDoubleReward(long serial);
    engine::Routine SpawnMonstersRoutine();
    void SpawnMonster();
    engine::Vector3 GetRandomSpawnPosition();
    void HandleEnemyDeath(Enemy* enemy);
    void ClearMonsters();
    void SweepSpentMonsters();
    // The end-screen choices all resume normal time and end the run first.
    void EndRun();
    static Enemy* MonsterEnemy(engine::GameObject* instance);
    // Whether the player can throw now (the clock's condition).
    bool PlayerCanThrow() const;

    bool clockCounting = false;
    float infiniteElapsed = 0.f;
    float currentTimeLimit = 0.f;
    LoseReason lastLoseReason = LoseReason::None;
    float lastWinTimeLeft = 0.f;
    float lastEndTimeLeft = 0.f;
    int lastWonReward = 0;
    // The run is decided: won (from the kill that cleared it) or lost. Cleared by each start.
    bool runDecided = false;
    // Counts the starts; a completion delay that outlives its run does nothing.
    int runSerial = 0;
    engine::RoutineHandle completeRoutine;
    // The double reward's video request the win panel waits for (0: none), and whether one was paid
    // for this win (it is paid once).
    long doubleRewardSerial = 0;
    bool doubleRewardPaid = false;
};
