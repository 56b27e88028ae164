#pragma once
// What every store channel's component shares: message ids from the channel base and an event
// number, the result callbacks kept per kind of request, and the routing of a reply to the
// callback of its event. Each channel component names its own operations on top of this.
#include "engine/core/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class JsonValue;
}

namespace QZR {

// A result callback: 1 is success, any other code failure.
using SDKCallback = std::function<void(int)>;

class ChannelSDKComponent : public engine::Component {
public:
    static constexpr int EVENT_INITAD = 1;
    static constexpr int EVENT_INITGAMECENTER = 2;
    static constexpr int EVENT_ADBANNER = 3;
    static constexpr int EVENT_ADINSERT = 4;
    static constexpr int EVENT_ADVIDEO = 5;
    static constexpr int EVENT_ADKAIPING = 6;

    // Kept until the same kind of request stores the next one; never cleared after use, so a
    // late reply to an earlier request runs the newest callback of its kind.
    SDKCallback ADInitCallback;
    SDKCallback GameCenterCallback;
    SDKCallback ADVideoCallback;
    SDKCallback ADInsterVideoCallback;

    int GetMessageId(int id) const { return base + id; }
    int Base() const { return base; }

    // A reply for one of this channel's events: runs the kept callback with "iPararm1".
    void HandlerCallBack(int eventId, const engine::JsonValue& msg);

protected:
    // `prefix` starts the log texts ("OPPO"); `platformName` is the channel's constant name in
    // PlatformMessage ("PLATFORM_OPPO").
    ChannelSDKComponent(int base, const char* prefix, const char* platformName)
        : base(base), prefix(prefix), platformName(platformName) {}

    // The callback field of a handled event, or null for an event this channel does not answer.
    virtual SDKCallback* CallbackFor(int eventId);

    // Sends base + eventId through the framework's bridge.
    void Send(int eventId, std::optional<std::string> text) const;
    // "<prefix> <operation> =>" + eventId, then the send.
    void Common(const char* operation, int eventId, std::optional<std::string> text) const;
    // Keeps the callback in `slot`, logs "<prefix><what>" + text and sends base + eventId.
    void Request(int eventId, const char* what, std::optional<std::string> text, SDKCallback callback, SDKCallback& slot);
    static void Run(const SDKCallback& callback, int code)
    {
        if (callback) callback(code);
    }

private:
    const int base;
    const char* prefix;
    const char* platformName;
};

} // namespace QZR
