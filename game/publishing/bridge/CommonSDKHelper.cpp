/*
 * Queues parsed replies and hands them on during Update. Dispatch looks up the channel by message
 * id and passes the reply to the route that the channel components installed.
 */
#include "game/publishing/bridge/CommonSDKHelper.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/publishing/entry/ChannelTable.h"

namespace QZR {

namespace {
// Constant initialisation keeps the null from overwriting a route set during another source's
// static start-up.
constinit CommonSDKHelper::ReplyRoute replyRoute = nullptr;
}

void CommonSDKHelper::SetReplyRoute(ReplyRoute route) { replyRoute = route; }

void CommonSDKHelper::OnMessageFromPlatform2Game(const std::string& strJson)
{
    engine::JsonValue msg = engine::JsonValue::Parse(strJson);
    if (!msg.IsObject()) {
        engine::Debug::LogError("CommonSDKHelper: reply from the Android side is not a JSON object, dropped: " + engine::Debug::Excerpt(strJson));
        return;
    }
    msgQueue.push_back(std::move(msg));
}

void CommonSDKHelper::Update()
{
    // A reply queued by a callback during this loop is still handled in the same update.
    while (!msgQueue.empty()) {
        // Taken off the queue before dispatch, so a reply whose callback fails is not run again.
        engine::JsonValue msg = std::move(msgQueue.front());
        msgQueue.pop_front();
        // One failing callback must not hold back the replies behind it.
        engine::World::Get().SafeCall(this, "CommonSDKHelper reply", [&] { Dispatch(msg); });
    }
}

void CommonSDKHelper::Dispatch(const engine::JsonValue& msg)
{
    std::optional<int> id = msg.GetInt("iMsgId");
    if (!id) {
        engine::Debug::LogError("CommonSDKHelper: reply without an integer \"iMsgId\" dropped: " + engine::Debug::Excerpt(msg.Dump()));
        return;
    }
    const ChannelRow* row = ChannelTable::OfMessage(*id);
    if (!row || !row->routed) return;
    // Message 305 becomes event 5.
    int eventId = *id % 100;
    if (!replyRoute || !replyRoute(row->number, eventId, msg))
        engine::Debug::LogError(std::string("CommonSDKHelper: no ") + row->component + ", reply for event " + std::to_string(eventId) +
                                " dropped");
}

} // namespace QZR
