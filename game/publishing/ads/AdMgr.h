#pragma once
// The ad manager: every advertisement goes through it. It creates itself on first use and
// survives scene changes.
//
// Until the channel back-ends exist it behaves like the editor channel: a rewarded video never
// completes (its success action never runs) and native ads show nothing.
#include "engine/core/Component.h"
#include "game/publishing/ads/NativeType.h"

#include <functional>

namespace QZR::AdFrame {

class AdMgr : public engine::Component {
    ENGINE_COMPONENT(AdMgr)
public:
    // The manager, created on first access.
    static engine::Ref<AdMgr> Instance();

    // Preference key of the player's energy (体力).
    static constexpr const char* Player_Power = "power";

    void ShowReward(std::function<void()> onSuccess);
    void ShowNative(NativeType nativeType, bool hasEyeTip);

    // Rewarded videos requested so far (for checks from outside).
    int rewardRequests = 0;
    // Native ads requested so far (for checks from outside).
    int nativeRequests = 0;
    // The success action of the video last requested, kept until the video is reported complete.
    std::function<void()> pendingReward;
    // Reports the pending video as watched to the end: its success action runs once.
    void CompleteReward();
};

} // namespace QZR::AdFrame

using QZR::AdFrame::AdMgr;
