#include "game/level/LevelManager.h"
#include "game/level/GameRewards.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/level/DataManager.h"
#include "game/prompts/HUDMgr.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/report/GameBehaviorMgr.h"

#include <algorithm>
#include <climits>

using namespace engine;

const char* LoseReasonName(LoseReason reason)
{
    switch (reason) {
    case LoseReason::Time: return "time";
    case LoseReason::Fireball: return "fireball";
    case LoseReason::Reached: return "reached";
    case LoseReason::None: break;
    }
    return "";
}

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
    // Without the progress store a scene plays from the first level.
    if (auto store = DataManager::Instance()) currentLevelIndex = store->GetCurrentLevel();
    gameMode = PlayerPrefs::GetInt("GameMode", 1);
}

bool LevelManager::PlayerCanThrow() const
{
    // A video covering the app (or the app switched away) stops everything anyway; this keeps
    // the flag honest for the frames around it.
    if (Application::isSuspended()) return false;
    return screensLetPlayerThrow && screensLetPlayerThrow() && !HUDMgr::AnyShown();
}

void LevelManager::Update()
{
    // The limit is the player's time to throw: behind the pause panel, an end-screen panel or a
    // prompt it stands still, though the scene behind them moves on at its reduced time scale.
    clockCounting = isLevelActive && !runDecided && (gameMode == 2 || isTimerRunning) && PlayerCanThrow();
    // The slow motion of a cut (and the hit stop before it), not that of a panel over the scene.
    bestMoment.EndFrame(Time::frameCount - 1, isLevelActive && PlayerCanThrow() && (Time::timeScale < 1.f || Time::holdRemaining > 0.f));
    if (!clockCounting) return;
    if (gameMode == 2) {
        infiniteElapsed += Time::deltaTime;
        return;
    }
    levelTimer -= Time::deltaTime;
    if (levelTimer <= 0.f) {
        levelTimer = 0.f;
        FailLevel(LoseReason::Time);
    }
}

LevelDataSO* LevelManager::GetCurrentLevelDataSO() const
{
    return gameMode == 3 ? shanHaiLevelDataSO.get() : normalLevelDataSO.get();
}

void LevelManager::StartLevel(bool isStart)
{
    if (isLevelActive) return;
    if (currentLevel) Destroy(currentLevel.Get());
    // A new run: nothing of the last one is decided, and a completion delay still waiting for it
    // must not pay or show its panel over this one.
    StopRoutine(completeRoutine);
    doubleRewardSerial = 0;
    doubleRewardPaid = false;
    isCompleting = false;
    runDecided = false;
    ++runSerial;
    lastLoseReason = LoseReason::None;
    clockCounting = false;
    bestMoment.Reset(gameMode == 2 ? 0 : currentLevelIndex);
    if (gameMode == 2) StartInfiniteMode();
    else StartNormalMode();
    OnRunStarted.Invoke(isStart);
}

void LevelManager::StartNormalMode()
{
    LevelDataSO* catalogue = GetCurrentLevelDataSO();
    const LevelData* record = catalogue ? catalogue->GetPlayableLevel(currentLevelIndex) : nullptr;
    if (!record) {
        Debug::LogWarning("No more levels available!");
        OnRunEnded.Invoke(RunEnd{});
        return;
    }
    Transform* parent = levelContainer ? levelContainer->transform() : nullptr;
    currentLevel = Instantiate(record->template_, parent, "the template of level " + std::to_string(record->index));
    isLevelActive = true;
    isTimerRunning = true;
    levelTimer = record->time;
    currentTimeLimit = record->time;
}

void LevelManager::StartInfiniteMode()
{
    Transform* parent = levelContainer ? levelContainer->transform() : nullptr;
    currentLevel = Instantiate(infiniteMapTemplate, parent, "LevelManager.infiniteMapTemplate");
    isLevelActive = true;
    isTimerRunning = false;
    levelTimer = 0.f;
    currentTimeLimit = 0.f;
    infiniteElapsed = 0.f;
    StopRoutine(monsterSpawnRoutine);
    monsterSpawnRoutine = StartRoutine(SpawnMonstersRoutine());
}

void LevelManager::CompleteLevel()
{
    // The first of the win and the loss decides the run; a second report is ignored too.
    if (!isLevelActive || runDecided) return;
    runDecided = true;
    clockCounting = false;
    lastWinTimeLeft = lastEndTimeLeft = gameMode == 2 ? 0.f : levelTimer;
    // The time limit stops here: the delay and the win panel must not turn the win into a loss.
    isTimerRunning = false;
    isCompleting = true;
    completeRoutine = StartRoutine(CompleteLevelRoutine(runSerial));
}

Routine LevelManager::CompleteLevelRoutine(int serial)
{
    co_await WaitSeconds(levelEndDelay);
    if (serial != runSerial || !isLevelActive) {
        isCompleting = false;
        co_return;
    }
    LevelDataSO* catalogue = GetCurrentLevelDataSO();
    const LevelData* record = catalogue ? catalogue->GetPlayableLevel(currentLevelIndex) : nullptr;
    auto store = DataManager::Instance();
    int won = currentLevelIndex;
    // The reward, the advanced level and the won-level count reach the disk in one save: a win
    // is never paid without moving on (which would pay the level again on replay).
    lastWonReward = record ? record->reward : 0;
    PlayerPrefs::Transaction([&] {
        if (record && store) store->AddCoin(record->reward);
        if (currentLevelIndex < INT_MAX) currentLevelIndex += 1;
        if (store) store->SetCurrentLevel(currentLevelIndex);
        if (auto reporting = QZR::GameBehaviorMgr::Instance()) reporting->LevelComplete(won);
    });
    AdMgr::InvokeOnLevelComplete();
    // The level label stays on the won level until the next run's banner.
    OnRunEnded.Invoke(RunEnd{true, lastWonReward});
    isCompleting = false;
}

void LevelManager::FailLevel(LoseReason reason)
{
    // A won run (from the kill that cleared it) can no longer be lost.
    if (!isLevelActive || runDecided) return;
    runDecided = true;
    clockCounting = false;
    lastLoseReason = reason;
    lastEndTimeLeft = gameMode == 2 ? 0.f : std::max(levelTimer, 0.f);
    isLevelActive = false;
    isTimerRunning = false;
    if (gameMode == 2) ClearMonsters();
    OnRunEnded.Invoke(RunEnd{});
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
    OnReturnedToMain.Invoke();
}

void LevelManager::Continue()
{
    if (!isLevelActive || isCompleting) return;
    EndRun();
    OnNextRunDue.Invoke(currentLevelIndex);
}

void LevelManager::DoubleReward()
{
    if (!isLevelActive || isCompleting || doubleRewardSerial != 0 || doubleRewardPaid) return;
    LevelDataSO* catalogue = GetCurrentLevelDataSO();
    const LevelData* record = catalogue ? catalogue->GetPlayableLevel(currentLevelIndex - 1) : nullptr;
    auto ads = AdMgr::Instance();
    if (!record || !ads) {
        EndRun();
        OnNextRunDue.Invoke(currentLevelIndex);
        return;
    }
    int reward = record->reward;
    long serial = ads->ShowReward({"doubleReward", GameRewards::DoubledLevelReward(reward)});
    // The won reward counts twice once this request is paid.
    ads->OnRewardPaid.AddLambda<LevelManager>(this, [this, serial, reward](const QZR::AdFrame::VideoRequest& r) {
        if (r.serial != serial) return;
        lastWonReward = 2 * reward;
        doubleRewardPaid = true;
    });
    const QZR::AdFrame::VideoRequest* request = ads->Requests().Request(serial);
    // Refused at once (no video here, or another one up; the player was told): the panel stays
    // with its choices.
    if (!request || request->ending != QZR::AdFrame::VideoEnding::Open) return;
    doubleRewardSerial = serial;
    StartRoutine(AwaitDoubleReward(serial));
}

// The win panel stays while the double reward's video is up. Watched, the panel counts up to the
// doubled coins for a moment before the next level's banner follows; closed or unanswered, the
// panel stays with its choices.
engine::Routine LevelManager::AwaitDoubleReward(long serial)
{
    auto settled = [this, serial] {
        auto ads = AdMgr::Instance();
        const QZR::AdFrame::VideoRequest* r = ads ? ads->Requests().Request(serial) : nullptr;
        return !r || r->ending != QZR::AdFrame::VideoEnding::Open;
    };
    co_await engine::WaitUntil(settled);
    doubleRewardSerial = 0;
    if (!doubleRewardPaid || !isLevelActive) co_return;
    co_await engine::WaitRealtime(DOUBLED_REWARD_SHOWN_SECONDS);
    if (!isLevelActive) co_return; // the player went on already
    EndRun();
    OnNextRunDue.Invoke(currentLevelIndex);
}

void LevelManager::RestartLevel()
{
    // During the completion delay the win is being paid; its panel offers the way on.
    if (isCompleting) return;
    EndRun();
    OnNextRunDue.Invoke(currentLevelIndex);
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
