#pragma once
// Unlocks something for a rewarded video, asked first through the prompt: "要观看视频解锁角色吗".
// Confirming asks for one video and closes the prompt; the authored rewardEvent runs when the
// video was watched to the end. Cancelling closes the prompt (its own button does) and logs.
#include "engine/core/Component.h"
#include "engine/ui/ActionRegistry.h"
#include "engine/ui/Button.h"
#include "game/prompts/HUDMessage.h"
#include "game/prompts/HUDWnd.h"

#include <vector>

class HUDShowBtn : public engine::Component {
    ENGINE_COMPONENT(HUDShowBtn)
public:
    std::vector<engine::ActionCall> rewardEvent;
    engine::Ref<engine::Button> btn;
    engine::Ref<HUDWnd> hudwnd; // the prompt of the last press

    void Reflect(engine::Fields& f) override { f("rewardEvent", rewardEvent); }
    void Awake() override;
    void OnPress();

private:
    HUDMessage message;
};
