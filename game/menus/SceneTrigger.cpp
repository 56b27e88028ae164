#include "game/menus/SceneTrigger.h"

#include "engine/content/SceneManager.h"

void SceneTrigger::GotoTargetSceneSync(int index) { engine::SceneManager::LoadScene(index); }
