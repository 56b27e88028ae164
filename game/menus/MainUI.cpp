/*
 * Fades between the title and mode-selection panels in routines that wait out one panel's fade
 * before showing the other, and stores the chosen mode before the scene switch is requested.
 */
#include "game/menus/MainUI.h"

#include "engine/content/Fields.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

void MainUI::Reflect(Fields& f)
{
    f("animator_main", animator_main);
    f("animator_select", animator_select);
    f("obj_main", obj_main);
    f("obj_select", obj_select);
    f("sceneTrigger", sceneTrigger);
}

Routine MainUI::StartSelect()
{
    if (animator_main) animator_main->Play("UIFadeOut");
    co_await WaitSeconds(0.75f);
    if (obj_select) obj_select->SetActive(true);
    if (animator_select) animator_select->Play("UIFadeIn");
}

Routine MainUI::ReturnMain()
{
    // Unlike StartSelect(), which leaves obj_main active, this way back also deactivates the panel
    // it faded out.
    if (animator_select) animator_select->Play("UIFadeOut");
    co_await WaitSeconds(1.f);
    if (obj_main) obj_main->SetActive(true);
    if (obj_select) obj_select->SetActive(false);
    if (animator_main) animator_main->Play("UIFadeIn");
}

void MainUI::ChooseMode(int mode)
{
    // Written first, so the mode is already stored when the switch begins.
    PlayerPrefs::SetInt("GameMode", mode);
    if (sceneTrigger) sceneTrigger->GotoTargetScene(3);
    else Debug::LogError("MainUI: no scene trigger assigned, the game scene cannot load");
}
