#include "game/shell/GameApp.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Debug.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/level/DataManager.h"
#include "game/level/GameRewards.h"
#include "game/level/LevelManager.h"
#include "game/presentation/CoinCounter.h"
#include "game/prompts/HUDMgr.h"
#include "game/prompts/RewardedOffer.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/shell/SceneTrigger.h"

using namespace engine;

Ref<GameApp> GameApp::Instance() { return InstanceSlot<GameApp>::Get(); }

void GameApp::Reflect(Fields& f)
{
    f("endUI", endUI);
    f("pauseUI", pauseUI);
    f("winObj", winObj);
    f("loseObj", loseObj);
    f("levelUI", levelUI);
    f("mainUI_animator", mainUI_animator);
    f("levelUI_animator", levelUI_animator);
    f("coinText", coinText);
    f("levelText", levelText);
    f("coinAddButton", coinAddButton);
    f("doubleSlicerButton", doubleSlicerButton);
    f("singleObj", singleObj);
    f("doubleObj", doubleObj);
    f("singleDigitImage", singleDigitImage);
    f("doubleDigitTensImage", doubleDigitTensImage);
    f("doubleDigitOnesImage", doubleDigitOnesImage);
    f("multiObj", multiObj);
    f("multiDigitImages", multiDigitImages);
    f("numberSprites", numberSprites);
}

void GameApp::SetShown(const Ref<GameObject>& go, bool shown)
{
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

void GameApp::Awake() { engine::InstanceSlot<GameApp>::Set(this); }

void GameApp::Start()
{
    // Without the progress store (a scene of its own) the labels keep their authored text; the
    // buttons and the mode are set up all the same.
    if (auto store = DataManager::Instance()) {
        RefreshCoinText(store->Coin());
        // Bound to this component: dropped by the event when the shell is gone.
        store->OnCoinChanged.Add(this, &GameApp::RefreshCoinText);
        RefreshLevelText(store->GetCurrentLevel());
    }
    if (coinAddButton) coinAddButton->onClick.Add(this, &GameApp::AddCoin);
    if (doubleSlicerButton) doubleSlicerButton->onClick.Add(this, &GameApp::ToggleDoubleSlicer);
    RefreshMode();
    // The shell follows the level flow's runs (bound to this component, as above).
    if (auto flow = LevelManager::Instance()) {
        flow->OnRunStarted.Add(this, &GameApp::OnRunStarted);
        flow->OnRunEnded.Add(this, &GameApp::OnRunEnded);
        flow->OnReturnedToMain.Add(this, &GameApp::ShowMainUI);
        flow->OnNextRunDue.Add(this, &GameApp::NextLevel);
        flow->screensLetPlayerThrow = [shell = Ref<GameApp>(this)] {
            return shell && shell->IsGaming() && !shell->IsPausing() && !shell->IsWinPanelShown() &&
                   !shell->IsLosePanelShown();
        };
    }
}

void GameApp::OnRunStarted(bool fromStart)
{
    if (fromStart) ToggleMainUI();
}

void GameApp::OnRunEnded(const RunEnd& end)
{
    if (end.won) CancelDoubleSlicer();
    ShowEndUI(end.won);
}

void GameApp::RefreshCoinText(int coin)
{
    // A label with a counter counts up to the balance; a plain one shows it at once.
    CoinCounter::ShowOn(coinText.Get(), coin);
}

void GameApp::RefreshLevelText(int level)
{
    if (levelText) levelText->text = std::to_string(level);
}

void GameApp::RefreshMode()
{
    int mode = PlayerPrefs::GetInt("GameMode", 1);
    bool showDouble = true;
    switch (mode) {
    case 1:
        Debug::Log("关卡模式");
        if (auto store = DataManager::Instance()) RefreshLevelText(store->GetCurrentLevel());
        break;
    case 2:
        Debug::Log("无限模式");
        if (levelText) levelText->text = "∞";
        showDouble = false;
        break;
    case 3:
        Debug::Log("山海经模式");
        if (auto store = DataManager::Instance()) RefreshLevelText(store->GetCurrentLevel());
        break;
    default: return;
    }
    if (doubleSlicerButton) doubleSlicerButton->gameObject()->SetActive(showDouble);
}

void GameApp::ToggleMainUI()
{
    Time::timeScale = 1.f;
    // A hidden pause panel is no pause: the next pause press pauses.
    isPausing = false;
    if (isGaming) {
        SetShown(pauseUI, false);
        SetShown(endUI, false);
        if (mainUI_animator) mainUI_animator->Play("UIFadeIn");
        isMainUIShown = true;
        isGaming = false;
    } else {
        if (mainUI_animator) mainUI_animator->Play("UIFadeOut");
        isMainUIShown = false;
        isGaming = true;
    }
}

void GameApp::ShowMainUI()
{
    Time::timeScale = 1.f;
    isPausing = false;
    StopRoutine(bannerRoutine);
    SetShown(pauseUI, false);
    SetShown(endUI, false);
    SetShown(levelUI, false);
    if (!isMainUIShown && mainUI_animator) mainUI_animator->Play("UIFadeIn");
    isMainUIShown = true;
    isGaming = false;
    pauseWithEndUI = false;
    // After a win the start control plays the next level: the label says which.
    if (auto flow = LevelManager::Instance(); flow && flow->gameMode != 2) RefreshLevelText(flow->currentLevelIndex);
}

void GameApp::NextLevel(int levelIndex)
{
    Time::timeScale = 1.f;
    isPausing = false;
    SetShown(pauseUI, false);
    SetShown(endUI, false);
    if (PlayerPrefs::GetInt("GameMode", 1) == 2) {
        isGaming = true;
        if (auto flow = LevelManager::Instance()) flow->StartLevel(false);
        return;
    }
    SetShown(levelUI, true);
    ShowBannerNumber(levelIndex);
    RefreshLevelText(levelIndex);
    StopRoutine(bannerRoutine);
    bannerRoutine = StartRoutine(NextLevelRoutine());
}

void GameApp::ShowBannerNumber(int levelIndex)
{
    int count = int(numberSprites.size());
    bool multi = levelIndex >= 100 && multiObj && count >= 10;
    SetShown(multiObj, multi);
    if (multi) {
        SetShown(singleObj, false);
        SetShown(doubleObj, false);
        ShowMultiDigits(levelIndex);
        return;
    }
    if (levelIndex <= 9) {
        SetShown(singleObj, true);
        SetShown(doubleObj, false);
        if (singleDigitImage && levelIndex >= 0 && levelIndex < count) singleDigitImage->sprite = numberSprites[size_t(levelIndex)];
    } else {
        SetShown(singleObj, false);
        SetShown(doubleObj, true);
        if (doubleDigitTensImage && doubleDigitOnesImage && count > 0) {
            // Without the group for longer numbers, a digit beyond the sprite array is left as it was.
            int tens = levelIndex / 10, ones = levelIndex % 10;
            if (tens < count) doubleDigitTensImage->sprite = numberSprites[size_t(tens)];
            if (ones < count) doubleDigitOnesImage->sprite = numberSprites[size_t(ones)];
        }
    }
}

void GameApp::ShowMultiDigits(int levelIndex)
{
    std::vector<Image*> images;
    for (auto& ref : multiDigitImages)
        if (Image* img = ref.Get()) images.push_back(img);
    if (images.empty()) return;
    std::string digits = std::to_string(levelIndex);
    while (images.size() < digits.size()) {
        Image* copy = Instantiate(images.back(), multiObj->transform());
        if (!copy) return;
        multiDigitImages.emplace_back(copy);
        images.push_back(copy);
    }
    auto* first = images[0]->GetComponent<RectTransform>();
    auto* second = images.size() > 1 ? images[1]->GetComponent<RectTransform>() : nullptr;
    float spacing = first && second ? second->anchoredPosition.x - first->anchoredPosition.x : 0.f;
    if (!(spacing > 0.f)) spacing = first ? first->sizeDelta.x * 0.9f : 144.f;
    float y = first ? first->anchoredPosition.y : 0.f;
    float middle = float(digits.size() - 1) * 0.5f;
    // A row wider than the group is drawn smaller until it fits.
    float row = float(digits.size() - 1) * spacing + (first ? first->sizeDelta.x : spacing);
    auto* group = multiObj->GetComponent<RectTransform>();
    float k = group && row > group->sizeDelta.x && row > 0.f ? group->sizeDelta.x / row : 1.f;
    for (size_t i = 0; i < images.size(); ++i) {
        bool used = i < digits.size();
        images[i]->gameObject()->SetActive(used);
        if (!used) continue;
        images[i]->sprite = numberSprites[size_t(digits[i] - '0')];
        if (auto* rt = images[i]->GetComponent<RectTransform>()) rt->anchoredPosition = {(float(i) - middle) * spacing * k, y};
        images[i]->transform()->SetLocalScale({k, k, 1.f});
    }
}

Routine GameApp::NextLevelRoutine()
{
    co_await WaitSeconds(1.5f);
    if (levelUI_animator) levelUI_animator->Play("UIFadeOut");
    co_await WaitSeconds(1.5f);
    // Paused on the banner: the level starts once the pause panel is closed.
    while (isPausing) co_await NextFrame();
    SetShown(levelUI, false);
    isGaming = true;
    if (auto flow = LevelManager::Instance()) flow->NextLevel();
}

bool GameApp::IsCompleting()
{
    auto flow = LevelManager::Instance();
    return flow && flow->isCompleting;
}

void GameApp::TogglePause()
{
    // Without the level flow nothing is being completed.
    if (IsCompleting()) return;
    // Not playing (start overlay, banner, win panel): the round button leaves for the menu; the
    // pause panel's own resume control still closes a panel the back key opened there.
    if (!isGaming && !isPausing) {
        SceneTrigger::GotoTargetSceneSync(1);
        return;
    }
    SetPausing(!isPausing);
}

void GameApp::SetPausing(bool pausing)
{
    isPausing = pausing;
    SetShown(pauseUI, isPausing);
    // Behind the lose panel the pause panel must still be in front, where its buttons can be pressed.
    if (isPausing && pauseUI) pauseUI->transform()->SetAsLastSibling();
    if (isPausing) {
        AdMgr::Instance()->ShowNative(NativeType::Other, false);
        Debug::Log("暂停");
        Time::timeScale = 0.1f;
    } else {
        // Back to the end screen's slow scene when the panel was opened over it.
        Time::timeScale = Shown(endUI) ? 0.1f : 1.f;
    }
}

void GameApp::OnBackKey()
{
    if (isPausing) {
        SetPausing(false);
        return;
    }
    if (IsCompleting()) {
        pauseWithEndUI = true;
        return;
    }
    SetPausing(true);
}

void GameApp::PauseHome()
{
    if (isMainUIShown) {
        SceneTrigger::GotoTargetSceneSync(1);
        return;
    }
    if (auto flow = LevelManager::Instance()) flow->ReturnToMain();
    else ShowMainUI();
}

void GameApp::ShowEndUI(bool isWin)
{
    isGaming = false;
    // The end screen replaces a pause panel that was up when the run ended.
    isPausing = false;
    SetShown(pauseUI, false);
    SetShown(endUI, true);
    Time::timeScale = 0.1f;
    if (isWin) {
        SetShown(winObj, true);
        SetShown(loseObj, false);
    } else {
        isGaming = true;
        SetShown(loseObj, true);
        SetShown(winObj, false);
    }
    AdMgr::Instance()->ShowNative(NativeType::Other, false);
    Debug::Log("结算");
    if (pauseWithEndUI) {
        pauseWithEndUI = false;
        SetPausing(true);
    }
}

void GameApp::HideUI()
{
    Time::timeScale = 1.f;
    isPausing = false;
    SetShown(pauseUI, false);
    SetShown(endUI, false);
}

void GameApp::AddCoin()
{
    // Stateless actions: built once and reused for every offer.
    static const HUDMessage offer = CoinOffer();
    HUDMgr::ShowHUD(offer);
}

void GameApp::SetDoubleSlicerColour(Color c)
{
    if (!doubleSlicerButton) return;
    if (auto* img = doubleSlicerButton->GetComponent<Image>()) img->color = c;
}

void GameApp::ToggleDoubleSlicer()
{
    if (isDoubleSlicerEnabled) {
        isDoubleSlicerEnabled = false;
        SetDoubleSlicerColour(Color::white());
        return;
    }
    HUDMgr::ShowHUD(RewardedOffer("是否观看广告获取双倍飞镖？", {"doubleBlade", GameRewards::DoubleBlade()}));
}

void GameApp::EnableDoubleSlicer()
{
    isDoubleSlicerEnabled = true;
    SetDoubleSlicerColour(Color(0, 1, 0, 1));
}

void GameApp::CancelDoubleSlicer()
{
    isDoubleSlicerEnabled = false;
    SetDoubleSlicerColour(Color::white());
}
