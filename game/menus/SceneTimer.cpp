/*
 * Start schedules a single delayed call that passes the target index to SceneTrigger.
 */
#include "game/menus/SceneTimer.h"

#include "engine/content/Fields.h"
#include "game/menus/SceneTrigger.h"

void SceneTimer::Reflect(engine::Fields& f)
{
    f("targetSceneIndex", targetSceneIndex);
    f("delay", delay);
}

void SceneTimer::Start()
{
    // Copied so that the callback needs nothing from this component.
    int target = targetSceneIndex;
    Invoke("GotoTarget", delay, [target] { SceneTrigger::GotoTargetSceneSync(target); });
}
