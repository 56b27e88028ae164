#pragma once
// Runs the play of the game scene one level (or one infinite run) at a time: starts the level,
// counts its time limit, ends it as won or lost, pays the reward and carries out the end-screen
// choices. In infinite mode it also spawns monsters.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "game/level/Enemy.h"
#include "game/level/LevelDataSO.h"

#include <memory>
#include <vector>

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

    void StartLevel(bool isStart);
    void CompleteLevel();
    void FailLevel();
    void ReturnToMain();
    void Continue();
    void DoubleReward();
    void RestartLevel();
    void NextLevel();
    bool IsLevelActive() const { return isLevelActive; }
    float GetRemainingTime() const { return levelTimer; }
    int GetCurrentLevelIndex() const { return currentLevelIndex; }
    LevelDataSO* GetCurrentLevelDataSO() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    void StartNormalMode();
    void StartInfiniteMode();
    engine::Routine CompleteLevelRoutine();
    engine::Routine SpawnMonstersRoutine();
    void SpawnMonster();
    engine::Vector3 GetRandomSpawnPosition();
    void HandleEnemyDeath(Enemy* enemy);
    void ClearMonsters();
    void SweepSpentMonsters();
    // The end-screen choices all resume normal time and end the run first.
    void EndRun();
    static Enemy* MonsterEnemy(engine::GameObject* instance);
};
