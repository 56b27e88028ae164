/*
 * Saves the requested scene index under two preference keys, then loads LoadingSceneName rather
 * than the requested scene itself.
 */
#include "game/menus/SceneTrigger.h"

#include "engine/content/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"

void SceneTrigger::GotoTargetSceneSync(int targetSceneIndex)
{
    engine::PlayerPrefs::SetInt("CurrentScene", targetSceneIndex);
    engine::PlayerPrefs::SetInt("TargetSceneForLoading", targetSceneIndex);
    engine::PlayerPrefs::Save();
    engine::SceneManager::LoadScene(LoadingSceneName);
}
