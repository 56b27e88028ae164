#pragma once
// Switches scenes.
#include "engine/core/Component.h"

class SceneTrigger : public engine::Component {
    ENGINE_COMPONENT(SceneTrigger)
public:
    void GotoTargetScene(int index) { GotoTargetSceneSync(index); }
    // Loads the scene with this build index.
    static void GotoTargetSceneSync(int index);
};
