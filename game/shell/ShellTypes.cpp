/*
 * Enters the shell's component types first, then binds action names to member functions of those
 * types, and last connects the clip share and the reward payer. Two of the components, the lose
 * panel and the level clock, have no action here.
 */
#include "game/shell/ShellTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "game/shell/ClipShare.h"
#include "game/shell/ClipShareReceiver.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRewardPayer.h"
#include "game/shell/LevelClockUI.h"
#include "game/shell/LosePanelUI.h"
#include "game/shell/SceneTrigger.h"
#include "game/shell/WinPanelUI.h"

using engine::TypeRegistry;

void RegisterShellTypes()
{
    TypeRegistry::RegisterComponent<GameApp>();
    TypeRegistry::RegisterComponent<SceneTrigger>();
    TypeRegistry::RegisterComponent<WinPanelUI>();
    TypeRegistry::RegisterComponent<LosePanelUI>();
    TypeRegistry::RegisterComponent<LevelClockUI>();
    TypeRegistry::RegisterComponent<ClipShareReceiver>();
    // What the scenes' controls call.
    engine::ActionRegistry::Register("TogglePause", &GameApp::TogglePause);
    // The string is the action's key and stands apart from the C++ name: a method can be renamed
    // freely, but changing the string cuts off content that calls by it.
    engine::ActionRegistry::Register("PauseHome", &GameApp::PauseHome);
    engine::ActionRegistry::Register("HideUI", &GameApp::HideUI);
    engine::ActionRegistry::Register("AddCoin", &GameApp::AddCoin);
    engine::ActionRegistry::Register("ToggleDoubleSlicer", &GameApp::ToggleDoubleSlicer);
    // Binds the member, which forwards to the static GotoTargetSceneSync; that saves the target
    // index before it loads the loading scene.
    engine::ActionRegistry::Register("GotoTargetScene", &SceneTrigger::GotoTargetScene);
    engine::ActionRegistry::Register("Share", &WinPanelUI::Share);
    engine::ActionRegistry::Register("OnClipMade", &ClipShareReceiver::OnClipMade);
    engine::ActionRegistry::Register("OnClipOffered", &ClipShareReceiver::OnClipOffered);
    engine::ActionRegistry::Register("OnClipFailed", &ClipShareReceiver::OnClipFailed);
    // A clip's answers come to the receiver, made before each clip starts.
    ClipShare::SetReceiverReady(&ClipShareReceiver::Ensure);
    // Watched videos pay through the game's one payer.
    GameRewardPayer::Register();
}
