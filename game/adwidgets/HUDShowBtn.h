#pragma once
// Unlocks something for a rewarded video, asked first through the prompt: "要观看视频解锁角色吗".
// Confirming asks for one video for the offer "unlockRole" and closes the prompt; when that video
// was watched to the end the authored reward (`rewardKind`, `rewardAmount`: a game reward such as
// "weapon" 3) is paid and then the authored rewardEvent runs. Cancelling closes the prompt (its own
// button does) and logs.
#include "engine/core/Component.h"
#include "engine/ui/ActionRegistry.h"
#include "engine/ui/Button.h"
#include "game/prompts/HUDMessage.h"
#include "game/prompts/HUDWnd.h"

#include <string>
#include <vector>

class HUDShowBtn : public engine::Component {
    ENGINE_COMPONENT(HUDShowBtn)
public:
    std::vector<engine::ActionCall> rewardEvent;
    std::string rewardKind; // empty: the video pays nothing of its own
    int rewardAmount = 0;
    engine::Ref<engine::Button> btn;
    engine::Ref<HUDWnd> hudwnd; // the prompt of the last press

    void Reflect(engine::Fields& f) override
    {
        f("rewardEvent", rewardEvent);
        f("rewardKind", rewardKind);
        f("rewardAmount", rewardAmount);
    }
    void Awake() override;
    void OnPress();

private:
    HUDMessage message;
    long requested = 0; // serial of this button's last video request
    bool listening = false;
};
