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
#include "game/menus/PlatformMono.h"
#include "game/menus/PowerPanel.h"
#include "game/menus/SceneTrigger.h"
#include "game/menus/Toast.h"
#include "game/menus/UpgradeButtonUI.h"
#include "game/menus/WeaponButtonUI.h"
#include "game/menus/WeaponGalleryUI.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/FigureFeel.h"
#include "game/prompts/HUDWnd.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/ads/AdTypes.h"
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
#include "game/publishing/consent/UIComponent.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/SceneComponent.h"

using engine::ActionRegistry;
using engine::TypeRegistry;

void RegisterGameTypes()
{
    TypeRegistry::RegisterComponent<DataManager>("DataManager");
    TypeRegistry::RegisterComponent<CoinUI>("CoinUI");
    TypeRegistry::RegisterComponent<GameApp>("GameApp");
    TypeRegistry::RegisterComponent<LevelManager>("LevelManager");
    TypeRegistry::RegisterComponent<Level>("Level");
    TypeRegistry::RegisterComponent<Cuttable>("Cuttable");
    TypeRegistry::RegisterComponent<Enemy>("Enemy");
    TypeRegistry::RegisterComponent<MeleeEnemy>("MeleeEnemy");
    TypeRegistry::RegisterComponent<TankEnemy>("TankEnemy");
    TypeRegistry::RegisterComponent<RangedEnemy>("RangedEnemy");
    TypeRegistry::RegisterComponent<CuttablePart>("CuttablePart");
    TypeRegistry::RegisterComponent<RagdollBalanceController>("RagdollBalanceController");
    TypeRegistry::RegisterComponent<RagdollRemains>("RagdollRemains");
    TypeRegistry::RegisterComponent<PlayerCollisionHandler>("PlayerCollisionHandler");
    TypeRegistry::RegisterComponent<TrashBin>("TrashBin");
    TypeRegistry::RegisterComponent<EnemyWalker>("EnemyWalker");
    TypeRegistry::RegisterComponent<HUDWnd>("HUDWnd");
    TypeRegistry::RegisterComponent<SceneTrigger>("SceneTrigger");
    TypeRegistry::RegisterComponent<LoadingSceneLogic>("LoadingSceneLogic");
    TypeRegistry::RegisterComponent<MainUI>("MainUI");
    TypeRegistry::RegisterComponent<UpgradeButtonUI>("UpgradeButtonUI");
    TypeRegistry::RegisterComponent<WeaponGalleryUI>("WeaponGalleryUI");
    TypeRegistry::RegisterComponent<WeaponButtonUI>("WeaponButtonUI");
    TypeRegistry::RegisterComponent<PowerPanel>("PowerPanel");
    TypeRegistry::RegisterComponent<Toast>("Toast");
    TypeRegistry::RegisterComponent<CameraController>("CameraController");
    TypeRegistry::RegisterComponent<AudioManager>("AudioManager");
    TypeRegistry::RegisterComponent<KnifeController>("KnifeController");
    TypeRegistry::RegisterComponent<CreateLine>("CreateLine");
    TypeRegistry::RegisterComponent<SlicerController>("SlicerController");

    TypeRegistry::RegisterComponent<CutPiece>("CutPiece");
    TypeRegistry::RegisterComponent<BladeFeel>("BladeFeel");
    TypeRegistry::RegisterComponent<FigureFeel>("FigureFeel");
    RegisterAdTypes();
    // Publishing framework: the entry and the Android bridge.
    TypeRegistry::RegisterComponent<QZR::GameEntry>("GameEntry");
    TypeRegistry::RegisterComponent<QZR::CommonSDKComponent>("CommonSDKComponent");
    TypeRegistry::RegisterComponent<QZR::CommonSDKHelper>("CommonSDKHelper");
    TypeRegistry::RegisterComponent<QZR::OPPOSDKComponent>("OPPOSDKComponent");
    TypeRegistry::RegisterComponent<QZR::VIVOSDKComponent>("VIVOSDKComponent");
    TypeRegistry::RegisterComponent<QZR::HUAWEISDKComponent>("HUAWEISDKComponent");
    TypeRegistry::RegisterComponent<QZR::OhayooSDKComponent>("OhayooSDKComponent");
    TypeRegistry::RegisterComponent<QZR::XiaoMiSDKComponent>("XiaoMiSDKComponent");
    TypeRegistry::RegisterComponent<QZR::HONORSDKComponent>("HONORSDKComponent");
    TypeRegistry::RegisterComponent<QZR::SceneComponent>("SceneComponent");
    // The start panels.
    TypeRegistry::RegisterComponent<QZR::UIComponent>("UIComponent");
    TypeRegistry::RegisterComponent<QZR::StartAll>("StartAll");
    TypeRegistry::RegisterComponent<QZR::Advise>("Advise");
    TypeRegistry::RegisterComponent<QZR::PrivacyWnd>("PrivacyWnd");
    // Layout and lifecycle helpers.
    TypeRegistry::RegisterComponent<PlatformMono>("PlatformMono");
    TypeRegistry::RegisterComponent<ActionMonoLife>("ActionMonoLife");

    TypeRegistry::RegisterDataAsset<LevelDataSO>("LevelDataSO");
    TypeRegistry::RegisterDataAsset<EnemyConfigSO>("EnemyConfigSO");
    TypeRegistry::RegisterDataAsset<WeaponDataSO>("WeaponDataSO");
    TypeRegistry::RegisterDataAsset<AttributeConfigSO>("AttributeConfigSO");
    TypeRegistry::RegisterDataAsset<QZR::AdFrame::AdParamScriptObject>("AdParamScriptObject");

    // What the scenes' controls call.
    ActionRegistry::Register("GameApp", "TogglePause", &GameApp::TogglePause);
    ActionRegistry::Register("GameApp", "HideUI", &GameApp::HideUI);
    ActionRegistry::Register("GameApp", "AddCoin", &GameApp::AddCoin);
    ActionRegistry::Register("GameApp", "ToggleDoubleSlicer", &GameApp::ToggleDoubleSlicer);
    ActionRegistry::Register("LevelManager", "StartLevel", &LevelManager::StartLevel);
    ActionRegistry::Register("LevelManager", "ReturnToMain", &LevelManager::ReturnToMain);
    ActionRegistry::Register("LevelManager", "Continue", &LevelManager::Continue);
    ActionRegistry::Register("LevelManager", "DoubleReward", &LevelManager::DoubleReward);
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
