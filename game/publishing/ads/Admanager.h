#pragma once
// The request forwarder of the application-package back-end: turns banner, native and video
// requests into messages for the store channel's component, picked by the channel the Android
// side reported at start (the initialisation payload goes by the build platform instead). A video
// request goes out with the serial of the ad manager's request; its report comes back to the ad
// manager through the channel component, not through this forwarder.
#include "engine/core/Component.h"
#include "game/publishing/ads/AdParam.h"

#include <string>

namespace QZR::AdFrame {

class Admanager : public engine::Component {
    ENGINE_COMPONENT(Admanager)
public:
    // Sends the record as JSON (event 95) to the component of the record's platform.
    void OnInit(const AdParam& p);
    void showBannerAD(const std::string& bannerId);
    void showNativeAD(const std::string& nativeId);
    // Sends the video message of request `serial`; false (the player is told when the channel has
    // no videos) when it was not sent.
    bool WatchVideo(long serial, const std::string& videoId);

    // What the ad manager raises for each request sent or not sent; it sits above the back-ends
    // and sets them at its static start-up. An unset one is skipped.
    struct Outcomes {
        void (*bannerShow)() = nullptr;
        void (*bannerError)() = nullptr;
        void (*nativeShow)() = nullptr;
        void (*nativeError)() = nullptr;
        void (*rewardShow)() = nullptr;
    };
    static void SetOutcomes(const Outcomes& outcomes);

private:
    // Sends a common event with a text through the component of `channel`; false when the
    // channel takes no ad requests or its component is missing.
    static bool SendCommon(int channel, int eventId, const std::string& text);
};

} // namespace QZR::AdFrame

using QZR::AdFrame::Admanager;
