#pragma once
// The back key of a scene (Escape; the phone's back button). A page with its own way out takes it
// first: the prompt in front (as its cancel button), the treasure window (closed), an open privacy
// window (which reads the key itself) and the pages listed here (a press of their exit button).
// Otherwise, in the game scene the shell's pause panel opens or closes (GameApp::OnBackKey); in
// any other scene a first press shows the toast "再按一次退出游戏" and a second one within
// `quitWindow` real seconds quits the game.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

#include <vector>

class BackKey : public engine::Component {
    ENGINE_COMPONENT(BackKey)
public:
    static constexpr const char* QUIT_TEXT = "再按一次退出游戏";

    std::vector<engine::Ref<engine::GameObject>> pages; // checked from the last (in front) to the first
    std::vector<engine::Ref<engine::Button>> exits;     // exits[i] leaves pages[i]
    float quitWindow = 2.f;                             // real seconds

    void Reflect(engine::Fields& f) override;
    void Update() override;
    // One press of the key.
    void Press();

private:
    bool TakenByPage();
    double armedAt = -1.0; // real time of the press that showed the quit toast; < 0: none
};
