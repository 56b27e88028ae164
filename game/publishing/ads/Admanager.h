#pragma once
// The request forwarder of the application-package back-end: turns banner, native and video
// requests into messages for the store channel's component, picked by the channel the Android
// side reported at start (the initialisation payload goes by the build platform instead).
//
// Rewarded videos: each request gets its own one-shot success action. It runs at most once, only
// for the report of that request; a report that matches no open request is logged and dropped,
// and a second request while a video is up is refused with a toast. A request that gets no
// report within `videoTimeout` seconds of real time is given up, so the player can ask again.
#include "engine/core/Component.h"
#include "game/publishing/ads/AdParam.h"
#include "game/publishing/bridge/ChannelSDKComponent.h"

#include <functional>
#include <optional>
#include <string>

namespace QZR::AdFrame {

class Admanager : public engine::Component {
    ENGINE_COMPONENT(Admanager)
public:
    // What the player reads when a video is already up or loading.
    static constexpr const char* BUSY_TEXT = "视频加载中";

    // Real seconds a video request waits for its report before it is given up.
    static inline float videoTimeout = 120.f;

    // Sends the record as JSON (event 95) to the component of the record's platform.
    void OnInit(const AdParam& p);
    void showBannerAD(const std::string& bannerId);
    void showNativeAD(const std::string& nativeId);
    // Logs "激励视频" and runs the action when there is one.
    void videoReward(const std::function<void()>& action);
    void WatchVideo(std::function<void()> action, const std::string& videoId);

    // True while a video request waits for its report.
    bool IsVideoOpen() const;

private:
    struct OpenVideo {
        long serial;
        std::function<void()> action;
        double since; // real time of the request
    };
    // The report of request `serial` with the Android side's code.
    void OnVideoReport(long serial, int code);
    // Sends a common event with a text through the component of `channel`; false when the
    // channel has no such component or it is missing.
    static bool SendCommon(int channel, int eventId, const std::string& text);

    std::optional<OpenVideo> open;
    long nextSerial = 1;
};

} // namespace QZR::AdFrame

using QZR::AdFrame::Admanager;
