#pragma once
// The main menu: a title panel and a mode-selection panel; each mode button stores the mode and
// switches to the game scene.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "game/shell/SceneTrigger.h"

class MainUI : public engine::Component {
    ENGINE_COMPONENT(MainUI)
public:
    engine::Ref<engine::Animator> animator_main;
    engine::Ref<engine::Animator> animator_select;
    engine::Ref<engine::GameObject> obj_main;
    engine::Ref<engine::GameObject> obj_select;
    engine::Ref<SceneTrigger> sceneTrigger;

    void OnClick_StartSelect() { StartRoutine(StartSelect()); }
    void OnClick_ReturnMain() { StartRoutine(ReturnMain()); }
    void OnClick_LevelMode() { ChooseMode(1); }
    void OnClick_InfiniteMode() { ChooseMode(2); }
    void OnClick_ShanHaiMode() { ChooseMode(3); }

    void Reflect(engine::Fields& f) override;

private:
    engine::Routine StartSelect();
    engine::Routine ReturnMain();
    void ChooseMode(int mode);
};
