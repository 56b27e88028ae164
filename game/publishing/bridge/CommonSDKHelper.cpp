/*
 * Takes reply texts in, queues them parsed and hands them to the channel components from the frame
 * update. OnMessageFromPlatform2Game fills msgQueue and Update empties it through Dispatch. The
 * hundreds of a message id pick the channel, and the rest is the event number that Route passes to
 * that channel's HandlerCallBack.
 */
#include "game/publishing/bridge/CommonSDKHelper.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/OhayooSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"
#include "game/publishing/entry/GameEntry.h"

namespace QZR {

void CommonSDKHelper::OnMessageFromPlatform2Game(const std::string& strJson)
{
    engine::JsonValue msg = engine::JsonValue::Parse(strJson);
    // Dispatch looks fields up by name, so only objects are let into the queue.
    if (!msg.IsObject()) {
        engine::Debug::LogError("CommonSDKHelper: reply from the Android side is not a JSON object, dropped: " + engine::Debug::Excerpt(strJson));
        return;
    }
    msgQueue.push_back(std::move(msg));
}

void CommonSDKHelper::Update()
{
    // The queue is tested again after each reply, so one that is queued while a callback runs is
    // handled in this same update.
    while (!msgQueue.empty()) {
        // Taken off the queue before it is dispatched, so a reply whose callback fails is not
        // tried again.
        engine::JsonValue msg = std::move(msgQueue.front());
        msgQueue.pop_front();
        // One failing callback must not hold back the replies behind it.
        engine::World::Get().SafeCall(this, "CommonSDKHelper reply", [&] { Dispatch(msg); });
    }
}

namespace {
// When the channel's component is absent the reply is lost: an error is logged and nothing is kept
// for later.
template <class T>
void Route(const engine::Ref<T>& channel, const char* name, int eventId, const engine::JsonValue& msg)
{
    if (T* c = channel.Get())
        c->HandlerCallBack(eventId, msg);
    else
        engine::Debug::LogError(std::string("CommonSDKHelper: no ") + name + ", reply for event " + std::to_string(eventId) +
                                " dropped");
}
} // namespace

void CommonSDKHelper::Dispatch(const engine::JsonValue& msg)
{
    std::optional<int> id = msg.GetInt("iMsgId");
    if (!id) {
        engine::Debug::LogError("CommonSDKHelper: reply without an integer \"iMsgId\" dropped: " + engine::Debug::Excerpt(msg.Dump()));
        return;
    }
    // The last two digits are the event: 305 gives event 5 for HUAWEI, 208 gives event 8 for VIVO.
    int eventId = *id % 100;
    if (*id >= 300 && *id <= 399) Route(GameEntry::HUAWEISDK(), "HUAWEISDKComponent", eventId, msg);
    else if (*id >= 200 && *id <= 299) Route(GameEntry::VIVOSDK(), "VIVOSDKComponent", eventId, msg);
    else if (*id >= 100 && *id <= 199) Route(GameEntry::OPPOSDK(), "OPPOSDKComponent", eventId, msg);
    else if (*id >= 400 && *id <= 499) Route(GameEntry::OhayooSDK(), "OhayooSDKComponent", eventId, msg);
    else if (*id >= 500 && *id <= 599) Route(GameEntry::XiaoMiSDK(), "XiaoMiSDKComponent", eventId, msg);
}

} // namespace QZR
