#include "game/GameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/combat/BladeFeel.h"
#include "game/combat/CreateLine.h"
#include "game/combat/CutPiece.h"
#include "game/combat/KnifeController.h"
#include "game/combat/RagdollBalanceController.h"
#include "game/combat/RagdollRemains.h"
#include "game/combat/SlicerController.h"
#include "game/combat/WeaponDataSO.h"
#include "game/level/CoinUI.h"
#include "game/level/CuttablePart.h"
#include "game/level/DataManager.h"
#include "game/level/EnemyWalker.h"
#include "game/level/Enemy.h"
#include "game/level/GameApp.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerCollisionHandler.h"
#include "game/level/RangedEnemy.h"
#include "game/level/TrashBin.h"
#include "game/menus/ActionMonoLife.h"
#include "game/menus/LoadingSceneLogic.h"
#include "game/menus/MainUI.h"
#include "game/menus/SaveStatusNote.h"
#include "game/menus/PlatformMono.h"
#include "game/menus/PowerPanel.h"
#include "game/menus/SceneTrigger.h"
#include "game/menus/Toast.h"
#include "game/menus/BackKey.h"
#include "game/menus/UpgradeButtonUI.h"
#include "game/menus/WeaponButtonUI.h"
#include "game/menus/WeaponGalleryUI.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CoinCounter.h"
#include "game/presentation/FigureFeel.h"
#include "game/presentation/UiSounds.h"
#include "game/presentation/LevelClockUI.h"
#include "game/presentation/LosePanelUI.h"
#include "game/presentation/ClipShareReceiver.h"
#include "game/presentation/WinPanelUI.h"
#include "game/presentation/ModeLook.h"
#include "game/presentation/WinStars.h"
#include "game/prompts/HUDWnd.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/ads/AdTypes.h"
#include "game/level/GameRewards.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/bridge/CommonSDKHelper.h"
#include "game/publishing/bridge/HONORSDKComponent.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/OhayooSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"
#include "game/publishing/consent/Advise.h"
#include "game/publishing/consent/PrivacyWnd.h"
#include "game/publishing/consent/StartAll.h"
#include "game/publishing/consent/StartChain.h"
#include "game/publishing/consent/UIComponent.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/SceneComponent.h"

using engine::ActionRegistry;
using engine::TypeRegistry;

void RegisterGameTypes()
{
    TypeRegistry::RegisterComponent<DataManager>();
    TypeRegistry::RegisterComponent<CoinUI>();
    TypeRegistry::RegisterComponent<GameApp>();
    TypeRegistry::RegisterComponent<LevelManager>();
    TypeRegistry::RegisterComponent<Level>();
    TypeRegistry::RegisterComponent<Cuttable>();
    TypeRegistry::RegisterComponent<Enemy>();
    TypeRegistry::RegisterComponent<MeleeEnemy>();
    TypeRegistry::RegisterComponent<TankEnemy>();
    TypeRegistry::RegisterComponent<RangedEnemy>();
    TypeRegistry::RegisterComponent<CuttablePart>();
    TypeRegistry::RegisterComponent<RagdollBalanceController>();
    TypeRegistry::RegisterComponent<RagdollRemains>();
    TypeRegistry::RegisterComponent<PlayerCollisionHandler>();
    TypeRegistry::RegisterComponent<TrashBin>();
    TypeRegistry::RegisterComponent<EnemyWalker>();
    TypeRegistry::RegisterComponent<HUDWnd>();
    TypeRegistry::RegisterComponent<SceneTrigger>();
    TypeRegistry::RegisterComponent<LoadingSceneLogic>();
    TypeRegistry::RegisterComponent<MainUI>();
    TypeRegistry::RegisterComponent<SaveStatusNote>();
    TypeRegistry::RegisterComponent<UpgradeButtonUI>();
    TypeRegistry::RegisterComponent<WeaponGalleryUI>();
    TypeRegistry::RegisterComponent<WeaponButtonUI>();
    TypeRegistry::RegisterComponent<PowerPanel>();
    TypeRegistry::RegisterComponent<Toast>();
    TypeRegistry::RegisterComponent<BackKey>();
    TypeRegistry::RegisterComponent<CameraController>();
    TypeRegistry::RegisterComponent<AudioManager>();
    TypeRegistry::RegisterComponent<KnifeController>();
    TypeRegistry::RegisterComponent<CreateLine>();
    TypeRegistry::RegisterComponent<SlicerController>();

    TypeRegistry::RegisterComponent<CutPiece>();
    TypeRegistry::RegisterComponent<BladeFeel>();
    TypeRegistry::RegisterComponent<FigureFeel>();
    TypeRegistry::RegisterComponent<UiSounds>();
    TypeRegistry::RegisterComponent<CoinCounter>();
    TypeRegistry::RegisterComponent<WinStars>();
    TypeRegistry::RegisterComponent<ModeLook>();
    TypeRegistry::RegisterComponent<WinPanelUI>();
    TypeRegistry::RegisterComponent<ClipShareReceiver>();
    TypeRegistry::RegisterComponent<LosePanelUI>();
    TypeRegistry::RegisterComponent<LevelClockUI>();
    RegisterAdTypes();
    // Watched videos pay through the game's one payer.
    GameRewards::Register();
    // Publishing framework: the entry and the Android bridge.
    TypeRegistry::RegisterComponent<QZR::GameEntry>();
    TypeRegistry::RegisterComponent<QZR::CommonSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::CommonSDKHelper>();
    TypeRegistry::RegisterComponent<QZR::ChannelSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::OPPOSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::VIVOSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::HUAWEISDKComponent>();
    TypeRegistry::RegisterComponent<QZR::OhayooSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::XiaoMiSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::HONORSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::SceneComponent>();
    // The start panels.
    TypeRegistry::RegisterComponent<QZR::UIComponent>();
    TypeRegistry::RegisterComponent<QZR::StartChain>();
    TypeRegistry::RegisterComponent<QZR::StartAll>();
    TypeRegistry::RegisterComponent<QZR::Advise>();
    TypeRegistry::RegisterComponent<QZR::PrivacyWnd>();
    // Layout and lifecycle helpers.
    TypeRegistry::RegisterComponent<PlatformMono>();
    TypeRegistry::RegisterComponent<ActionMonoLife>();

    TypeRegistry::RegisterDataAsset<LevelDataSO>();
    TypeRegistry::RegisterDataAsset<EnemyConfigSO>();
    TypeRegistry::RegisterDataAsset<WeaponDataSO>();
    TypeRegistry::RegisterDataAsset<AttributeConfigSO>();
    TypeRegistry::RegisterDataAsset<QZR::AdFrame::AdParamScriptObject>();

    // What the scenes' controls call.
    ActionRegistry::Register("GameApp", "TogglePause", &GameApp::TogglePause);
    ActionRegistry::Register("GameApp", "PauseHome", &GameApp::PauseHome);
    ActionRegistry::Register("GameApp", "HideUI", &GameApp::HideUI);
    ActionRegistry::Register("GameApp", "AddCoin", &GameApp::AddCoin);
    ActionRegistry::Register("GameApp", "ToggleDoubleSlicer", &GameApp::ToggleDoubleSlicer);
    ActionRegistry::Register("LevelManager", "StartLevel", &LevelManager::StartLevel);
    ActionRegistry::Register("LevelManager", "ReturnToMain", &LevelManager::ReturnToMain);
    ActionRegistry::Register("LevelManager", "Continue", &LevelManager::Continue);
    ActionRegistry::Register("LevelManager", "DoubleReward", &LevelManager::DoubleReward);
    ActionRegistry::Register("WinPanelUI", "Share", &WinPanelUI::Share);
    ActionRegistry::Register("ClipShareReceiver", "OnClipMade", &ClipShareReceiver::OnClipMade);
    ActionRegistry::Register("ClipShareReceiver", "OnClipFailed", &ClipShareReceiver::OnClipFailed);
    ActionRegistry::Register("LevelManager", "RestartLevel", &LevelManager::RestartLevel);
    ActionRegistry::Register("HUDWnd", "CloseWnd", &HUDWnd::CloseWnd);
    ActionRegistry::Register("SceneTrigger", "GotoTargetScene", &SceneTrigger::GotoTargetScene);
    ActionRegistry::Register("MainUI", "OnClick_StartSelect", &MainUI::OnClick_StartSelect);
    ActionRegistry::Register("MainUI", "OnClick_ReturnMain", &MainUI::OnClick_ReturnMain);
    ActionRegistry::Register("MainUI", "OnClick_LevelMode", &MainUI::OnClick_LevelMode);
    ActionRegistry::Register("MainUI", "OnClick_InfiniteMode", &MainUI::OnClick_InfiniteMode);
    ActionRegistry::Register("MainUI", "OnClick_ShanHaiMode", &MainUI::OnClick_ShanHaiMode);
    ActionRegistry::Register("UpgradeButtonUI", "OnUpgradeClick", &UpgradeButtonUI::OnUpgradeClick);
    ActionRegistry::Register("UpgradeButtonUI", "Refresh", &UpgradeButtonUI::Refresh);
    ActionRegistry::Register("WeaponGalleryUI", "RefreshGallery", &WeaponGalleryUI::RefreshGallery);
    ActionRegistry::Register("UIComponent", "OnClickBtnOK", &QZR::UIComponent::OnClickBtnOK);
    ActionRegistry::Register("UIComponent", "OnClickBtnNO", &QZR::UIComponent::OnClickBtnNO);
    ActionRegistry::Register("UIComponent", "OnClickBtnClose", &QZR::UIComponent::OnClickBtnClose);
    ActionRegistry::Register("StartAll", "YSAgain", &QZR::StartAll::YSAgain);
    ActionRegistry::Register("PrivacyWnd", "ShowPrivacyAgain", &QZR::PrivacyWnd::ShowPrivacyAgain);
    ActionRegistry::Register("PlatformMono", "AdjustPanelSize", &PlatformMono::AdjustPanelSize);
    // What the Android side calls on the receiver object.
    ActionRegistry::Register("CommonSDKHelper", "OnMessageFromPlatform2Game", &QZR::CommonSDKHelper::OnMessageFromPlatform2Game);
}
