#include "game/shell/SceneTrigger.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

void SceneTrigger::GotoTargetSceneSync(int targetSceneIndex)
{
    engine::PlayerPrefs::SetInt("CurrentScene", targetSceneIndex);
    engine::PlayerPrefs::SetInt("TargetSceneForLoading", targetSceneIndex);
    engine::PlayerPrefs::Save();
    // The scene left may have been slowed behind a panel: the next one starts at normal speed.
    engine::Time::timeScale = 1.f;
    engine::SceneManager::LoadScene(LoadingSceneName);
}
