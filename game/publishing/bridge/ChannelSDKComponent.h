#pragma once
// What every store channel's component shares, driven by its row of the channel table: message
// ids from the channel base and an event number, the result callbacks kept per kind of request,
// and the routing of a reply to the callback of its event. Each channel component names its own
// operations on top of this; a channel without a class of its own uses this component as it is,
// with its number in the field "channel".
#include "engine/core/Component.h"
#include "game/publishing/entry/ChannelTable.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class JsonValue;
}

namespace QZR {

namespace AdFrame {
struct VideoReport;
}

// A result callback: 1 is success, any other code failure.
using SDKCallback = std::function<void(int)>;

class ChannelSDKComponent : public engine::Component {
    ENGINE_COMPONENT(ChannelSDKComponent)
public:
    static constexpr int EVENT_INITAD = 1;
    static constexpr int EVENT_INITGAMECENTER = 2;
    static constexpr int EVENT_ADBANNER = 3;
    static constexpr int EVENT_ADINSERT = 4;
    static constexpr int EVENT_ADVIDEO = 5;
    static constexpr int EVENT_ADKAIPING = 6;
    static constexpr int EVENT_LOGIN = 7;
    static constexpr int EVENT_ADINSERTVIDEO = 8;
    // A file for the platform's share sheet; the reply's "iPararm1" is SHARE_DONE, SHARE_CANCELLED
    // or any other code for a failure.
    static constexpr int EVENT_SHARE = 20;
    static constexpr int SHARE_DONE = 1;
    static constexpr int SHARE_CANCELLED = 0;
    static constexpr int EVENT_OnInit = 95;

    ChannelSDKComponent() = default;

    // The channel number; set by each channel's class, authored for the generic component.
    int channel = 0;

    // Kept until the same kind of request stores the next one; never cleared after use, so a
    // late reply to an earlier request runs the newest callback of its kind. Video reports keep
    // no callback here: they go to the ad manager's requests, which match them by serial.
    SDKCallback ADInitCallback;
    SDKCallback GameCenterCallback;
    SDKCallback ADInsterVideoCallback;
    SDKCallback HWLoginCallback;
    SDKCallback ShareCallback;

    void Reflect(engine::Fields& f) override;

    // This channel's row; null when `channel` names no row (logged where it matters).
    const ChannelRow* row() const { return ChannelTable::Of(channel); }
    int GetMessageId(int id) const { return Base() + id; }
    int Base() const;

    // A reply for one of this channel's events: runs the kept callback with "iPararm1"; a video
    // report ("iPararm1" and the request's "iSerial" when the side echoed it) goes to the ad
    // manager.
    void HandlerCallBack(int eventId, const engine::JsonValue& msg);
    // Who takes the video reports: the ad manager sets it at its static start-up (it sits above
    // the channels). The listener answers false when there is no ad manager to take the report,
    // which is then dropped with a warning, as it is without a listener.
    // The reply route of the bridge's receiver (CommonSDKHelper::SetReplyRoute): the component of
    // channel `number` handles the reply; false when the entry holds none.
    static bool TakeReply(int number, int eventId, const engine::JsonValue& msg);
    using VideoReportListener = bool (*)(const AdFrame::VideoReport& report);
    static void SetVideoReportListener(VideoReportListener listener);

    // The channel's operations under their common names ("<prefix>Common", "<prefix>ADInit", ...):
    // the same log texts and messages as each channel's own.
    // Sends base + eventId, with the text where the channel's common event takes one.
    void CommonEvent(int eventId, std::optional<std::string> text = std::nullopt);
    void ADInit(std::optional<std::string> text, SDKCallback callback);
    void GameCenterInit(std::optional<std::string> text, SDKCallback callback);
    void Login(std::optional<std::string> text, SDKCallback callback);
    // The rewarded-video message of the ad manager's request `serial`, with the slot id as text.
    void ADVideoPlay(std::optional<std::string> text, long serial);
    void ADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback);
    // Whether this channel answers the share call (a routed row with EVENT_SHARE).
    bool sharesFiles() const { return row() && row()->routed && row()->Answers(EVENT_SHARE); }
    // Hands the platform's share sheet a file: `text` is the request's JSON ({"file", "type",
    // "title"}); the callback gets the sheet's outcome.
    void Share(std::string text, SDKCallback callback);

protected:
    explicit ChannelSDKComponent(int number) : channel(number) {}

    // The callback field of an event this channel answers, or null.
    SDKCallback* CallbackFor(int eventId);

    // Sends base + eventId through the framework's bridge.
    void Send(int eventId, std::optional<std::string> text, long serial = 0) const;
    // Keeps the callback in `slot`, logs "<prefix><what>" + text and sends base + eventId.
    void Request(int eventId, const char* what, std::optional<std::string> text, SDKCallback callback, SDKCallback& slot);
    static void Run(const SDKCallback& callback, int code)
    {
        if (callback) callback(code);
    }
    std::string Prefix() const;
    void HandleVideoReport(const engine::JsonValue& msg);
};

} // namespace QZR
