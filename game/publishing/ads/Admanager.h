#pragma once
// The request forwarder of the application-package back-end: turns banner, native and video
// requests into messages for the store channel's component, picked by the channel the Android
// side reported at start (the initialisation payload goes by the build platform instead).
//
// Rewarded videos: each request gets its own one-shot success action. It runs at most once, only
// for the report of that request; a report that matches no open request is logged and dropped,
// and a second request while a video is up is refused with a toast. Reports carry no request
// number, so they settle the open requests oldest first: a late report pays the request it
// answers, never the newest offer. A request whose report has not come within `videoTimeout`
// seconds of real time no longer blocks the next one (its report, should it still come, settles
// it in turn).
#include "engine/core/Component.h"
#include "game/publishing/ads/AdParam.h"
#include "game/publishing/bridge/ChannelSDKComponent.h"

#include <functional>
#include <deque>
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

    // Requests kept at most; an older one is given up for good.
    static constexpr size_t MAX_OPEN_VIDEOS = 8;

    // True while the newest video request waits for its report (and blocks the next).
    bool IsVideoUp() const;
    // Requests whose reports have not come yet, oldest first.
    size_t OpenVideos() const { return open.size(); }

private:
    struct OpenVideo {
        long serial;
        std::function<void()> action;
        double since; // real time of the request
    };
    // A report of the video message with the Android side's code.
    void OnVideoReport(int code);
    // Sends a common event with a text through the component of `channel`; false when the
    // channel has no such component or it is missing.
    static bool SendCommon(int channel, int eventId, const std::string& text);

    std::deque<OpenVideo> open;
    long nextSerial = 1;
};

} // namespace QZR::AdFrame

using QZR::AdFrame::Admanager;
