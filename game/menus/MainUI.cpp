/*
 * Fades between the main and the select panel and stores the chosen mode before leaving the scene.
 * Each routine starts one panel's fade-out, waits a fixed time, then activates the other panel
 * before playing its fade-in.
 */
#include "game/menus/MainUI.h"

#include "engine/content/Fields.h"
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
    animator_main->Play("UIFadeOut");
    co_await WaitSeconds(0.75f);
    obj_select->SetActive(true);
    animator_select->Play("UIFadeIn");
}

Routine MainUI::ReturnMain()
{
    animator_select->Play("UIFadeOut");
    co_await WaitSeconds(1.f);
    obj_main->SetActive(true);
    obj_select->SetActive(false);
    animator_main->Play("UIFadeIn");
}

void MainUI::ChooseMode(int mode)
{
    // Stored before the scene change, because LevelManager::Start reads this key.
    PlayerPrefs::SetInt("GameMode", mode);
    sceneTrigger->GotoTargetScene(3);
}
