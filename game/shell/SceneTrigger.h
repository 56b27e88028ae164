#pragma once
// Switches scenes through the loading scene: the target's build index goes into the preference
// store, and the loading scene picks it up.
#include "engine/core/Component.h"

class SceneTrigger : public engine::Component {
    ENGINE_COMPONENT(SceneTrigger)
public:
    static constexpr const char* LoadingSceneName = "LoadingScene";

    void GotoTargetScene(int targetSceneIndex) { GotoTargetSceneSync(targetSceneIndex); }
    static void GotoTargetSceneSync(int targetSceneIndex);
};
