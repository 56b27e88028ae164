#pragma once
// The shell of the game scene: screens, the level banner, pause, the end screen, and the flags
// the rest of the scene reads (IsGaming, IsPausing, IsDoubleSlicerEnabled). It drives the level
// flow (LevelManager) and follows its runs through the flow's events.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

struct RunEnd;

class GameApp : public engine::Component {
    ENGINE_COMPONENT(GameApp)
public:
    static engine::Ref<GameApp> Instance();

    engine::Ref<engine::GameObject> endUI, pauseUI, winObj, loseObj, levelUI;
    engine::Ref<engine::Animator> mainUI_animator, levelUI_animator;
    engine::Ref<engine::Text> coinText, levelText;
    engine::Ref<engine::Button> coinAddButton, doubleSlicerButton;
    engine::Ref<engine::GameObject> singleObj, doubleObj;
    engine::Ref<engine::Image> singleDigitImage, doubleDigitTensImage, doubleDigitOnesImage;
    // Banner group for numbers of three digits and more: its images, most significant first, are
    // centred on the group at the spacing of the first two, drawn smaller when the row would be
    // wider than the group; a longer number gets copies of the last image.
    engine::Ref<engine::GameObject> multiObj;
    std::vector<engine::Ref<engine::Image>> multiDigitImages;
    std::vector<engine::SpritePtr> numberSprites;

    bool IsGaming() const { return isGaming; }
    bool IsPausing() const { return isPausing; }
    bool IsDoubleSlicerEnabled() const { return isDoubleSlicerEnabled; }
    // Which panel of the end screen is up (for the autoplay bot and the run summary).
    bool IsWinPanelShown() const { return Shown(endUI) && Shown(winObj); }
    bool IsLosePanelShown() const { return Shown(endUI) && Shown(loseObj); }

    void RefreshMode();
    void RefreshCoinText(int coin);
    void RefreshLevelText(int level);
    void ToggleMainUI();
    // The main overlay comes back from any state (the home controls): panels and banner hidden,
    // normal time, throwing off.
    void ShowMainUI();
    void NextLevel(int levelIndex);
    void TogglePause();
    // The back key in the game scene (after the pages with their own way out, see BackKey): it
    // opens the pause panel from every state of a level (start overlay, banner, play, end screen;
    // pressed during a win's completion delay, the panel opens with the win panel) and closes it
    // when it is up.
    void OnBackKey();
    // The pause panel's home control: from the start overlay back to the menu scene, otherwise the
    // level flow's ReturnToMain.
    void PauseHome();
    void ShowEndUI(bool isWin);
    void HideUI();
    void AddCoin();
    void ToggleDoubleSlicer();
    void CancelDoubleSlicer();
    // Two blades per throw until cancelled (the double-blade reward).
    void EnableDoubleSlicer();

    void Awake() override;
    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    void OnRunStarted(bool fromStart);
    void OnRunEnded(const RunEnd& end);
    engine::Routine NextLevelRoutine();
    void ShowBannerNumber(int levelIndex);
    void ShowMultiDigits(int levelIndex);
    void SetDoubleSlicerColour(engine::Color c);
    void SetPausing(bool pausing);
    // The level flow is paying a win (its completion delay).
    static bool IsCompleting();
    static void SetShown(const engine::Ref<engine::GameObject>& go, bool shown);
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

    bool isGaming = false;
    bool isPausing = false;
    bool isMainUIShown = true; // the main overlay is up (the scene starts with it)
    engine::RoutineHandle bannerRoutine;
    bool pauseWithEndUI = false; // the back key was pressed during a win's completion delay
    bool isDoubleSlicerEnabled = false;
};
