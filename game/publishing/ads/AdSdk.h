#pragma once
// The base of the ad back-ends: the ad manager creates one, by the build platform, on its own
// scene object and forwards every request to it. The base only logs what it is asked for; a
// rewarded video it cannot play tells the player so, and its request is refused.
#include "engine/core/Component.h"
#include "game/publishing/ads/AdParam.h"
#include "game/publishing/ads/NativeType.h"

#include <functional>
#include <memory>
#include <string>

namespace QZR::AdFrame {

class AdParamScriptObject;

class AdSdk : public engine::Component {
    ENGINE_COMPONENT(AdSdk)
public:
    // What the player reads when no video can be played here.
    static constexpr const char* NO_VIDEO_TEXT = "暂无可观看的视频";

    AdParam adParam;
    std::string appID;
    std::string BannerID;
    std::string OtherNativeID;
    std::string PauseNativeID;
    std::string ResultNativeID;
    std::string RewardVideoID;
    std::string InsertId;
    std::string curNativeId; // slot of the last native request
    std::string curBannerId; // slot of the last banner request

    // Keeps the active record and copies its slot identifiers.
    virtual void OnInit(const AdParamScriptObject& asset);
    virtual void Login() {}
    virtual void CreateVideoAD() {}
    // Plays a rewarded video for request `serial` of the ad manager's book; false when none can
    // play here (the player is told). Its report settles the request.
    virtual bool Reward(long serial);
    virtual void ShowBannerAd();
    virtual void ShowNativeAd(NativeType kind);
    virtual void ShowInsertAD();

    // Tells the player that no video is available and calls the listener the ad manager registers
    // (it raises its OnRewardError): the back-ends know nothing of the manager above them.
    static void NoVideo();
    static void SetNoVideoListener(void (*listener)());
};

} // namespace QZR::AdFrame

using QZR::AdFrame::AdSdk;
