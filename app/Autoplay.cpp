#include "app/Autoplay.h"

#include "app/PressScript.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/backend/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/KnifeController.h"
#include "game/combat/RagdollBalanceController.h"
#include "game/combat/SlicerController.h"
#include "game/level/DataManager.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"
#include "game/level/RangedEnemy.h"
#include "game/menus/MainUI.h"
#include "game/prompts/HUDWnd.h"
#include "game/shell/ClipShare.h"
#include "game/shell/GameApp.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {
bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
} // namespace

bool Autoplay::InClearView(GameObject* go, Vector3 eye) { return !InTheWay(go, eye); }

GameObject* Autoplay::InTheWay(GameObject* go, Vector3 eye)
{
    Vector3 aim = go->transform()->GetPosition() + Vector3::up() * 0.2f;
    RaycastHit hit;
    if (!Physics::Raycast(eye, aim - eye, hit, Vector3::Distance(aim, eye) + 1.f, Physics::AllLayers,
                          QueryTriggerInteraction::Ignore))
        return nullptr;
    for (Transform* t = hit.transform(); t; t = t->GetParent())
        if (t == go->transform()) return nullptr;
    return hit.transform()->gameObject();
}

GameObject* Autoplay::NearestLiveEnemy() const
{
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vector3 eye = cam->transform()->GetPosition();
    GameObject* best = nullptr;
    float bestDistance = 1e30f;
    int bestThreat = -1;
    for (GameObject* go : World::Get().FindGameObjectsWithTag("Enemy")) {
        auto* e = go->GetComponent<Enemy>();
        if (!e || e->IsDead()) continue;
        // Only what is in front of the camera and on screen can be aimed at.
        Vector3 sp = cam->WorldToScreenPoint(go->transform()->GetPosition());
        if (sp.z <= 0 || sp.x < 0 || sp.x > float(Screen::width) || sp.y < 0 || sp.y > float(Screen::height)) continue;
        // As a good player does: the imps first (their fireballs end the level), then the straw
        // men walking up, then the nearest.
        // A threat hidden behind another figure is left for later: the blade would hit that one.
        int threat = dynamic_cast<RangedEnemy*>(e) ? 2 : go->GetComponent<RagdollBalanceController>() ? 1 : 0;
        if (threat > 0 && !InClearView(go, eye)) {
            // A person clears the figure that stands in front of the threat first.
            GameObject* blocker = opts.human ? EnemyOf(InTheWay(go, eye)) : nullptr;
            if (blocker && blocker != go) go = blocker;
            else threat = 0;
        }
        float d = Vector3::Distance(go->transform()->GetPosition(), eye);
        if (threat > bestThreat || (threat == bestThreat && d < bestDistance)) {
            bestThreat = threat;
            bestDistance = d;
            best = go;
        }
    }
    return best;
}

GameObject* Autoplay::EnemyOf(GameObject* part)
{
    for (Transform* t = part ? part->transform() : nullptr; t; t = t->GetParent())
        if (auto* e = t->gameObject()->GetComponent<Enemy>(); e && !e->IsDead()) return t->gameObject();
    return nullptr;
}

Vector2 Autoplay::AimPoint(GameObject* enemy)
{
    // Aim at the middle of the body: the blade flies along the ray through the swipe's middle,
    // and a mostly level swipe puts its cutting plane through the figure.
    Vector3 chest = enemy->transform()->GetPosition() + Vector3::up() * 0.2f; // figures pivot at their middle
    Vector3 sp = Camera::main()->WorldToScreenPoint(chest);
    return {sp.x, sp.y};
}

void Autoplay::PlanSwipe(GameObject* enemy, Vector2 aimError)
{
    // A slanted cut sends the halves apart sideways as well as up.
    float tilt = Random::Range(15.f, 40.f) * (Random::value() < 0.5f ? -1.f : 1.f) * Deg2Rad;
    float half = 70.f;
    Vector2 d{std::cos(tilt) * half, std::sin(tilt) * half};
    if (Random::value() < 0.5f) d = -d;
    Vector2 mid = AimPoint(enemy) + aimError;
    Vector2 from = mid - d, to = mid + d;
    pointer->Press(from);
    const int steps = SWIPE_STEPS;
    phase = Phase::Swiping;
    wait = steps + 2;
    if (opts.human) {
        // A person follows the figure while swiping: the release lands where it is then.
        swipe = {Ref<GameObject>(enemy), from, to - from, aimError, 0};
        return;
    }
    for (int i = 1; i <= steps; ++i) pointer->MoveTo(from + (to - from) * (float(i) / float(steps)));
    pointer->Release(to);
}

void Autoplay::ContinueSwipe()
{
    if (!swipe.target && swipe.step == 0) return;
    ++swipe.step;
    if (swipe.step < SWIPE_STEPS) {
        pointer->MoveTo(swipe.from + swipe.delta * (float(swipe.step) / float(SWIPE_STEPS)));
        return;
    }
    Vector2 to = swipe.from + swipe.delta;
    if (GameObject* go = swipe.target.Get(); go && Camera::main()) to = (AimPoint(go) + swipe.error) * 2.f - swipe.from;
    pointer->MoveTo(to);
    pointer->Release(to);
    swipe = {};
}

bool Autoplay::PressButton(const char* name)
{
    GameObject* go = World::Get().Find(name);
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt) return false;
    Rect r = rt->GetScreenRect();
    Vector2 c = r.center();
    pointer->Press(c);
    pointer->Release(c);
    phase = Phase::Pressing;
    wait = 3;
    return true;
}

void Autoplay::EndFrame()
{
    if (!pointer) return;
    auto shell = GameApp::Instance();
    auto flow = LevelManager::Instance();
    bool scriptTurn = script && script->HoldsPointer();
    if (!shell || !flow) {
        if (!scriptTurn) PlayMenu();
        return;
    }

    bool win = shell->IsWinPanelShown();
    bool lose = shell->IsLosePanelShown();
    if (win && !winSeen) {
        ++levelsWon;
        // Without a player to hand over to (headless, offscreen) the run ends there, once the press
        // script has pressed its last button and a clip it asked for is made.
        if (opts.levels > 0 && levelsWon >= opts.levels && (opts.headless || opts.offscreen)) quitWhenIdle = true;
        wait = 80; // let the player see the panel and its stars come in
    }
    if (quitWhenIdle && (!script || (script->Done() && !script->HoldsPointer())) && !ClipShare::Busy()) Application::Quit();
    if (lose && !loseSeen) {
        ++levelsLost;
        wait = 30;
    }
    winSeen = win;
    loseSeen = lose;
    if (flow->isCompleting && !clearNoted) NoteClear();
    clearNoted = flow->isCompleting;
    if (scriptTurn) return;
    inMenu = false;
    if (swipe.step > 0 || swipe.target) ContinueSwipe();

    if (wait > 0) {
        --wait;
        return;
    }
    phase = Phase::Idle;
    if (opts.levels > 0 && levelsWon >= opts.levels) return;
    if (opts.variety && VarietyInGame(win, lose, shell->IsGaming() && flow->isLevelActive)) return;

    if (win) {
        PressButton("ContinueButton");
        return;
    }
    if (lose) {
        PressButton("RestartButton");
        return;
    }
    if (!flow->isLevelActive && !shell->IsGaming()) {
        // The main overlay: start playing.
        if (Shown(Ref<GameObject>(World::Get().Find("StartButton")))) PressButton("StartButton");
        return;
    }
    if (!shell->IsGaming() || !flow->isLevelActive || flow->isCompleting) return;
    if (opts.human) {
        PlayAsHuman(NearestLiveEnemy());
        return;
    }
    if (GameObject* enemy = NearestLiveEnemy()) {
        PlanSwipe(enemy);
        wait += 24; // give the blade time to arrive before the next throw
    }
}

void Autoplay::NoteClear()
{
    auto flow = LevelManager::Instance();
    LevelDataSO* catalogue = flow->GetCurrentLevelDataSO();
    const LevelData* record = catalogue ? catalogue->GetPlayableLevel(flow->currentLevelIndex) : nullptr;
    if (!record || flow->gameMode == 2) return;
    clears.push_back({flow->currentLevelIndex, record->time, flow->GetRemainingTime()});
}

void Autoplay::PlayAsHuman(GameObject* enemy)
{
    // A person needs a moment to see a new target and swipe at it, cannot throw faster than about
    // one blade per 0.8 s, and misses the figure's middle by a few percent of the screen.
    constexpr double MIN_INTERVAL = 0.8, MAX_EXTRA = 0.3; // seconds between two throws
    constexpr double REACT_MIN = 0.3, REACT_MAX = 0.55;    // seconds to react to a new target
    constexpr float AIM_SIGMA = 0.022f;                     // of the screen's height
    double now = Time::unscaledTime;
    if (!enemy || now < nextThrowAt) return;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (aimedAt.Get() != enemy) {
        aimedAt = Ref<GameObject>(enemy);
        nextThrowAt = std::max(nextThrowAt, now + REACT_MIN + (REACT_MAX - REACT_MIN) * unit(humanRandom));
        return;
    }
    std::normal_distribution<float> error(0.f, AIM_SIGMA * float(Screen::height));
    PlanSwipe(enemy, Vector2{error(humanRandom), error(humanRandom)});
    nextThrowAt = now + MIN_INTERVAL + MAX_EXTRA * unit(humanRandom);
}

bool Autoplay::ButtonUp(const char* name) const
{
    GameObject* go = World::Get().Find(name);
    auto* button = go ? go->GetComponent<Button>() : nullptr;
    return button && PressScript::IsUp(button);
}

void Autoplay::PlayMenu()
{
    if (wait > 0) {
        --wait;
        return;
    }
    // The start panels: agree to the protocol or the privacy window and retry a failed login, as
    // a player who wants to play would.
    for (const char* name : {"btn_ok", "ysok", "BtnEnter"})
        if (ButtonUp(name) && PressButton(name)) {
            wait = 30;
            return;
        }
    // The main menu: open the mode selection, then pick level mode.
    auto* menu = World::Get().FindObjectOfType<MainUI>();
    if (!menu) return;
    if (opts.variety && VarietyInMenu()) return;
    if (Shown(menu->obj_select)) {
        if (auto* group = menu->obj_select->GetComponent<CanvasGroup>(); group && group->alpha < 0.99f) return;
        if (PressButton(NextModeButton())) wait = 60;
    } else if (PressButton("StartSelectButton")) {
        wait = 30;
    }
}

bool Autoplay::HandlePrompt()
{
    bool shown = false;
    for (QZR::HUDWnd* wnd : World::Get().FindObjectsOfType<QZR::HUDWnd>())
        shown = shown || wnd->gameObject()->activeInHierarchy();
    if (!shown) {
        promptPresses = 0;
        return false;
    }
    // An offer's prompt: watch once (the reward comes when the video reports success), then leave
    // it by its way back (it stays up after a video, and when there is no video to show).
    if (!ButtonUp("ConfirmButton")) return true; // a video is up, or the prompt is still fading
    if (promptPresses++ == 0) return PressButton("ConfirmButton") && (wait = 200, true);
    return PressButton("CancelButton") && (wait = 60, true);
}

bool Autoplay::VarietyInMenu()
{
    if (HandlePrompt()) return true;
    if (!inMenu) {
        inMenu = true;
        ++menuVisits;
        upgradeBought = false;
        offerTaken = false;
        letGo = false;
        playFrames = 0;
        menuFrames = 0;
    }
    if (upgradeBought) return false;
    // The menu may still be fading in: a few seconds to find the button up, then on without it.
    if (++menuFrames > 300) upgradeBought = true;
    // The lower of the two upgrades (from the saved levels, so it goes on across restarts). A
    // press buys when the balance allows it; otherwise the button offers coins for a video.
    const char* upgrade = PlayerPrefs::GetInt(DataManager::WEAPON_SIZE_LEVEL_KEY, 1) <
                                  PlayerPrefs::GetInt(DataManager::WEAPON_DAMAGE_LEVEL_KEY, 1)
                              ? "SizeUpgrade"
                              : "DamageUpgrade";
    if (ButtonUp(upgrade) && PressButton(upgrade)) {
        upgradeBought = true;
        wait = 40;
        return true;
    }
    return true;
}

const char* Autoplay::NextModeButton()
{
    if (!opts.variety) return "LevelModeButton";
    // The mode after the saved one: level, infinite, ShanHai, level, ... (a first start plays levels).
    if (!PlayerPrefs::HasKey("GameMode")) return "LevelModeButton";
    switch (PlayerPrefs::GetInt("GameMode", 1)) {
    case 1: return "InfiniteModeButton";
    case 2: return "ShanHaiModeButton";
    default: return "LevelModeButton";
    }
}

bool Autoplay::VarietyInGame(bool win, bool lose, bool playing)
{
    if (HandlePrompt()) return true;
    // Only a lost level leads back to the menu (its upgrades and modes).
    if (lose) {
        letGo = false;
        return PressButton("LoseHomeButton") && (wait = 60, true);
    }
    if (win) {
        // Every other win goes home to the overlay, and the level after it is let go.
        if (levelsWon % 2 == 0) {
            letGo = true;
            return PressButton("WinHomeButton") && (wait = 60, true);
        }
        return false;
    }
    if (!playing) {
        playFrames = 0;
        if (!offerTaken && ButtonUp("CoinAddButton")) {
            offerTaken = true;
            return PressButton("CoinAddButton") && (wait = 40, true);
        }
        return false;
    }
    // An infinite run is let go after a while.
    if (++playFrames > 2400) letGo = true;
    if (!letGo) return false;
    // Letting go: no throws until the time runs out or the monsters reach the player; a run that
    // still goes on after a long wait ends by the pause panel's way home.
    if (playFrames > 2400 + 9000) {
        if (ButtonUp("HomeButton")) return PressButton("HomeButton") && (playFrames = 0, letGo = false, wait = 60, true);
        if (ButtonUp("PauseButton")) return PressButton("PauseButton") && (wait = 30, true);
    }
    return true;
}

void Autoplay::WriteSummary(std::string& fields) const
{
    auto* knife = World::Get().FindObjectOfType<KnifeController>(true);
    fields += ",\"levelsWon\":" + std::to_string(levelsWon);
    fields += ",\"levelsLost\":" + std::to_string(levelsLost);
    fields += ",\"throws\":" + std::to_string(knife ? knife->throwsMade : 0);
    fields += ",\"hits\":" + std::to_string(SlicerController::totalHits);
    fields += ",\"cuts\":" + std::to_string(SlicerController::totalCuts);
    // Each cleared catalogue level: its number, its limit and what was left of it (seconds).
    fields += ",\"clears\":[";
    for (size_t i = 0; i < clears.size(); ++i) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s{\"level\":%d,\"limit\":%.1f,\"left\":%.2f}", i ? "," : "", clears[i].level,
                      double(clears[i].limit), double(clears[i].left));
        fields += buf;
    }
    fields += "]";
}
