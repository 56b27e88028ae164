#pragma once
// The loading scene: reads the requested build index, loads that scene in the background while a
// progress bar fills, and lets it take over once it is ready.
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class LoadingSceneLogic : public engine::Component {
    ENGINE_COMPONENT(LoadingSceneLogic)
public:
    // Where a scene that cannot be loaded sends the player.
    static constexpr int MENU_SCENE_INDEX = 1;

    engine::Ref<engine::GameObject> loadingScreenUIParent;
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> statusText;

    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine LoadSceneAsync(int sceneIndex);
    void SetStatus(const char* text);
    void ShowProgress(float p);
    // Logs which scene cannot be loaded and loads the menu instead (unless the menu is the one).
    void BackToMenu(int failedIndex);
};
