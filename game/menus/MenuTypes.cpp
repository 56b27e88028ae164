/*
 * Makes the menu components creatable from content and gives their public click and refresh
 * methods the names that scene controls use. Components come first, then the actions. An action
 * name carries no class, so it has to make sense on its own across everything registered.
 */
#include "game/menus/MenuTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "game/menus/ActionMonoLife.h"
#include "game/menus/BackKey.h"
#include "game/menus/LoadingSceneLogic.h"
#include "game/menus/MainUI.h"
#include "game/menus/PlatformMono.h"
#include "game/menus/PowerPanel.h"
#include "game/menus/SaveStatusNote.h"
#include "game/menus/UpgradeButtonUI.h"
#include "game/menus/WeaponButtonUI.h"
#include "game/menus/WeaponGalleryUI.h"

using engine::TypeRegistry;

void RegisterMenuTypes()
{
    TypeRegistry::RegisterComponent<LoadingSceneLogic>();
    TypeRegistry::RegisterComponent<MainUI>();
    TypeRegistry::RegisterComponent<SaveStatusNote>();
    TypeRegistry::RegisterComponent<UpgradeButtonUI>();
    TypeRegistry::RegisterComponent<WeaponGalleryUI>();
    TypeRegistry::RegisterComponent<WeaponButtonUI>();
    // PowerPanel has no action names below because its Start() hooks its buttons in code.
    TypeRegistry::RegisterComponent<PowerPanel>();
    TypeRegistry::RegisterComponent<BackKey>();
    TypeRegistry::RegisterComponent<PlatformMono>();
    // The call lists this component holds run through the same ActionRegistry that the names below
    // are entered in.
    TypeRegistry::RegisterComponent<ActionMonoLife>();
    // What the scenes' controls call.
    engine::ActionRegistry::Register("OnClick_StartSelect", &MainUI::OnClick_StartSelect);
    engine::ActionRegistry::Register("OnClick_ReturnMain", &MainUI::OnClick_ReturnMain);
    // The three mode entries take no argument; each passes its own number, 1 to 3, to the private
    // ChooseMode().
    engine::ActionRegistry::Register("OnClick_LevelMode", &MainUI::OnClick_LevelMode);
    engine::ActionRegistry::Register("OnClick_InfiniteMode", &MainUI::OnClick_InfiniteMode);
    engine::ActionRegistry::Register("OnClick_ShanHaiMode", &MainUI::OnClick_ShanHaiMode);
    engine::ActionRegistry::Register("OnUpgradeClick", &UpgradeButtonUI::OnUpgradeClick);
    engine::ActionRegistry::Register("Refresh", &UpgradeButtonUI::Refresh);
    engine::ActionRegistry::Register("RefreshGallery", &WeaponGalleryUI::RefreshGallery);
    engine::ActionRegistry::Register("AdjustPanelSize", &PlatformMono::AdjustPanelSize);
}
