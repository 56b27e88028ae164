/*
 * Drives a level from start to end screen through a few flags. StartLevel builds the level object
 * and sets isLevelActive; from there the run is lost through FailLevel, by timeout or by an
 * outside call, or won through CompleteLevel, whose routine pays after a delay. A win leaves
 * isLevelActive set while the win panel is up, and Continue and DoubleReward depend on that;
 * EndRun then clears it. In infinite mode a spawn routine runs alongside, moving monsters from
 * activeMonsters to spentMonsters as they die.
 */
#include "game/level/LevelManager.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/level/DataManager.h"
#include "game/level/GameApp.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/report/GameBehaviorMgr.h"

#include <algorithm>
#include <climits>

using namespace engine;

Ref<LevelManager> LevelManager::Instance() { return InstanceSlot<LevelManager>::Get(); }

void LevelManager::Reflect(Fields& f)
{
    f("normalLevelDataSO", normalLevelDataSO);
    f("shanHaiLevelDataSO", shanHaiLevelDataSO);
    f("levelContainer", levelContainer);
    f("levelStartDelay", levelStartDelay);
    f("levelEndDelay", levelEndDelay);
    f("infiniteMapTemplate", infiniteMapTemplate);
    f("monsterTemplates", monsterTemplates);
    f("monsterSpawnInterval", monsterSpawnInterval);
    f("maxMonstersOnScreen", maxMonstersOnScreen);
}

void LevelManager::Awake() { engine::InstanceSlot<LevelManager>::Set(this); }

void LevelManager::Start()
{
    currentLevelIndex = DataManager::Instance()->GetCurrentLevel();
    // The mode is the one MainUI::ChooseMode stored, or 1 when there is none. Mode 2 is the
    // infinite run, 3 plays shanHaiLevelDataSO, and other values play normalLevelDataSO.
    gameMode = PlayerPrefs::GetInt("GameMode", 1);
}

void LevelManager::Update()
{
    // Infinite mode keeps isTimerRunning off, so no time limit ends such a run.
    if (!isTimerRunning || !isLevelActive) return;
    levelTimer -= Time::deltaTime;
    if (levelTimer <= 0.f) FailLevel();
}

LevelDataSO* LevelManager::GetCurrentLevelDataSO() const
{
    return gameMode == 3 ? shanHaiLevelDataSO.get() : normalLevelDataSO.get();
}

void LevelManager::StartLevel(bool isStart)
{
    if (isLevelActive) return;
    // The previous level's object stays in the scene after its end and goes only here, when the
    // next one starts.
    if (currentLevel) Destroy(currentLevel.Get());
    if (gameMode == 2) StartInfiniteMode();
    else StartNormalMode();
    if (isStart) GameApp::Instance()->ToggleMainUI();
}

void LevelManager::StartNormalMode()
{
    LevelDataSO* catalogue = GetCurrentLevelDataSO();
    const LevelData* record = catalogue ? catalogue->GetPlayableLevel(currentLevelIndex) : nullptr;
    // Without a record no level becomes active, and the end panel gets the same false as after a
    // loss.
    if (!record) {
        Debug::LogWarning("No more levels available!");
        GameApp::Instance()->ShowEndUI(false);
        return;
    }
    Transform* parent = levelContainer ? levelContainer->transform() : nullptr;
    currentLevel = Instantiate(record->template_, parent, "the template of level " + std::to_string(record->index));
    isLevelActive = true;
    isTimerRunning = true;
    levelTimer = record->time;
}

void LevelManager::StartInfiniteMode()
{
    Transform* parent = levelContainer ? levelContainer->transform() : nullptr;
    currentLevel = Instantiate(infiniteMapTemplate, parent, "LevelManager.infiniteMapTemplate");
    isLevelActive = true;
    isTimerRunning = false;
    // A spawn loop left waiting from an earlier run would find isLevelActive true again and spawn
    // alongside the new one.
    StopRoutine(monsterSpawnRoutine);
    monsterSpawnRoutine = StartRoutine(SpawnMonstersRoutine());
}

void LevelManager::CompleteLevel()
{
    if (!isLevelActive) return;
    StartRoutine(CompleteLevelRoutine());
}

Routine LevelManager::CompleteLevelRoutine()
{
    isCompleting = true;
    // A won level's time limit stops here: waiting on the win panel must not turn a paid win
    // into a loss.
    isTimerRunning = false;
    co_await WaitSeconds(levelEndDelay);
    LevelDataSO* catalogue = GetCurrentLevelDataSO();
    // Looked up before the index moves on, so the reward belongs to the level just won, including
    // a repeated one past the catalogue's end.
    const LevelData* record = catalogue ? catalogue->GetPlayableLevel(currentLevelIndex) : nullptr;
    auto store = DataManager::Instance();
    // Kept apart because currentLevelIndex has already advanced when the won level is reported.
    int won = currentLevelIndex;
    // The reward, the advanced level and the won-level count reach the disk in one save: a win
    // is never paid without moving on (which would pay the level again on replay).
    PlayerPrefs::Transaction([&] {
        if (record) store->AddCoin(record->reward);
        // At INT_MAX the index stays where it is, since adding one would overflow.
        if (currentLevelIndex < INT_MAX) currentLevelIndex += 1;
        store->SetCurrentLevel(currentLevelIndex);
        if (auto reporting = QZR::GameBehaviorMgr::Instance()) reporting->LevelComplete(won);
    });
    AdMgr::InvokeOnLevelComplete();
    auto shell = GameApp::Instance();
    shell->RefreshLevelText(currentLevelIndex);
    shell->CancelDoubleSlicer();
    shell->ShowEndUI(true);
    isCompleting = false;
}

void LevelManager::FailLevel()
{
    if (!isLevelActive) return;
    isLevelActive = false;
    isTimerRunning = false;
    // Also stops the spawn routine, so nothing new appears behind the lose panel.
    if (gameMode == 2) ClearMonsters();
    GameApp::Instance()->ShowEndUI(false);
}

void LevelManager::EndRun()
{
    Time::timeScale = 1.f;
    isLevelActive = false;
    isTimerRunning = false;
}

void LevelManager::ReturnToMain()
{
    // Home works from every screen that offers it (pause panel, win panel, pause behind the lose
    // panel); during the completion delay the win is still being paid.
    if (isCompleting) return;
    EndRun();
    GameApp::Instance()->ShowMainUI();
}

void LevelManager::Continue()
{
    // EndRun clears this flag, so a second press on the win panel does nothing.
    if (!isLevelActive) return;
    EndRun();
    GameApp::Instance()->NextLevel(currentLevelIndex);
}

void LevelManager::DoubleReward()
{
    if (!isLevelActive) return;
    EndRun();
    LevelDataSO* catalogue = GetCurrentLevelDataSO();
    // CompleteLevelRoutine has already advanced the index, so the level just won is one back:
    // after winning level 7 the index is 8 and the reward comes from level 7.
    if (const LevelData* record = catalogue ? catalogue->GetPlayableLevel(currentLevelIndex - 1) : nullptr) {
        int reward = record->reward;
        // The reward is captured by value, so the callback needs neither the record nor this
        // object when it runs.
        AdMgr::Instance()->ShowReward([reward] {
            if (auto store = DataManager::Instance()) store->AddCoin(reward);
        });
    }
    GameApp::Instance()->NextLevel(currentLevelIndex);
}

void LevelManager::RestartLevel()
{
    // No check of isLevelActive here: after a loss FailLevel has already cleared it, and a restart
    // must still work.
    EndRun();
    GameApp::Instance()->NextLevel(currentLevelIndex);
}

void LevelManager::NextLevel()
{
    if (gameMode == 2) {
        StartLevel(false);
        return;
    }
    LevelDataSO* catalogue = GetCurrentLevelDataSO();
    // IsLevelUnlocked subtracts one again, so this asks whether the stored level has reached
    // currentLevelIndex.
    if (catalogue && catalogue->IsLevelUnlocked(currentLevelIndex + 1)) {
        StartLevel(false);
        return;
    }
    Debug::LogWarning("Next level is not unlocked yet!");
}

// ---------------------------------------------------------------- infinite mode

Enemy* LevelManager::MonsterEnemy(GameObject* instance)
{
    // The Enemy is expected on the root's first child, so a root that has lost its children gives
    // null, just like a vanished one.
    if (!instance || instance->transform()->ChildCount() == 0) return nullptr;
    return instance->transform()->GetChild(0)->gameObject()->GetComponent<Enemy>();
}

Routine LevelManager::SpawnMonstersRoutine()
{
    while (isLevelActive) {
        SweepSpentMonsters();
        int alive = 0;
        for (auto& m : activeMonsters) {
            Enemy* e = MonsterEnemy(m.Get());
            if (e && !e->IsDead()) ++alive;
        }
        // At most one monster comes per interval. With a limit of 5 and 4 alive one is added; with
        // 5 alive the round passes and the count is taken again after the next wait.
        if (alive < maxMonstersOnScreen) SpawnMonster();
        co_await WaitSeconds(monsterSpawnInterval);
    }
}

Vector3 LevelManager::GetRandomSpawnPosition()
{
    float x = Random::Range(-5.f, 5.f);
    float z = Random::Range(0.f, 20.f);
    return {x, 1.f, z};
}

void LevelManager::SpawnMonster()
{
    if (monsterTemplates.empty()) return;
    // The upper bound is the vector's size, so this index relies on the integer Range leaving that
    // bound out.
    auto& tpl = monsterTemplates[size_t(Random::Range(0, int(monsterTemplates.size())))];
    Vector3 position = GetRandomSpawnPosition();
    Transform* parent = currentLevel ? currentLevel->transform() : nullptr;
    GameObject* instance = Instantiate(tpl, position, Quaternion::identity(), parent, "a template of LevelManager.monsterTemplates");
    if (!instance) return;
    instance->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    if (Enemy* e = MonsterEnemy(instance)) {
        e->OnEnemyDeath.Add(this, &LevelManager::HandleEnemyDeath);
        // Only subscribed monsters are listed. One without an Enemy could never count toward the
        // limit or report its death, so it is destroyed at once.
        activeMonsters.push_back(instance);
    } else {
        Debug::LogWarning("Spawned monster does not have Enemy component!");
        Destroy(instance);
    }
}

void LevelManager::HandleEnemyDeath(Enemy* enemy)
{
    // The event hands over the Enemy while the list holds roots, so the match goes through
    // MonsterEnemy. It needs the dying enemy to be still the first child of its root.
    auto it = std::find_if(activeMonsters.begin(), activeMonsters.end(),
                           [&](const Ref<GameObject>& m) { return m && MonsterEnemy(m.Get()) == enemy; });
    if (it != activeMonsters.end()) {
        spentMonsters.push_back(*it);
        activeMonsters.erase(it);
    }
}

void LevelManager::SweepSpentMonsters()
{
    size_t kept = 0;
    for (auto& m : spentMonsters) {
        GameObject* instance = m.Get();
        if (!instance) continue;
        if (instance->transform()->ChildCount() == 0) {
            Destroy(instance);
            continue;
        }
        // Compacts in place: kept never passes the read position, so no unread entry is
        // overwritten. From vanished, filled, empty, filled, the two filled roots move to slots 0
        // and 1 and the resize drops the rest.
        spentMonsters[kept++] = m;
    }
    spentMonsters.resize(kept);
}

void LevelManager::ClearMonsters()
{
    StopRoutine(monsterSpawnRoutine);
    for (auto& m : activeMonsters) {
        GameObject* instance = m.Get();
        if (!instance) continue;
        // Unsubscribed before the destruction, so no death event can make HandleEnemyDeath erase
        // from activeMonsters while this loop walks it.
        if (Enemy* e = MonsterEnemy(instance)) e->OnEnemyDeath.Remove(this, &LevelManager::HandleEnemyDeath);
        Destroy(instance);
    }
    activeMonsters.clear();
    for (auto& m : spentMonsters)
        if (GameObject* instance = m.Get()) Destroy(instance);
    spentMonsters.clear();
}
