#pragma once
// Switches to another scene after a delay (the first scene's hand-over to the menu).
#include "engine/core/Component.h"

class SceneTimer : public engine::Component {
    ENGINE_COMPONENT(SceneTimer)
public:
    int targetSceneIndex = 1;
    float delay = 3.f; // seconds of scaled time

    void Start() override;
    void Reflect(engine::Fields& f) override;
};
