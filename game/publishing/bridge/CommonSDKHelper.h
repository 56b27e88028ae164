#pragma once
// The receiver of the Android side's replies: parses each one as it arrives and, in the next
// per-frame update, routes it by its message id to the channel component that asked.
#include "engine/content/JsonValue.h"
#include "engine/core/Component.h"

#include <deque>
#include <string>

namespace QZR {

class CommonSDKHelper : public engine::Component {
    ENGINE_COMPONENT(CommonSDKHelper)
public:
    // Parsed replies, oldest first.
    std::deque<engine::JsonValue> msgQueue;

    // Called by name by the Android side, once per reply. Only parses and queues: callbacks never
    // run inside this call. A text that is not a JSON object is logged and dropped.
    void OnMessageFromPlatform2Game(const std::string& strJson);

    void Update() override;

    // Routes one reply to the channel whose id range holds it (the channel table); an id of no
    // routed channel (HONOR's 600-699 included) is dropped without a log.
    static void Dispatch(const engine::JsonValue& msg);
    // Hands a routed reply to the component of channel `channel`; false when it has none. The
    // channel components set it at their static start-up: they send through this bridge, so the
    // receiver names none of them. Without a route every routed reply is logged and dropped.
    using ReplyRoute = bool (*)(int channel, int eventId, const engine::JsonValue& msg);
    static void SetReplyRoute(ReplyRoute route);
};

} // namespace QZR
