/*
 * Sends the HONOR channel's requests through the shared base class. Each request method fixes the
 * event number, the log text and the callback slot, and leaves storing and sending to Request;
 * HONORCommon only sends. CallbackFor adds the slots of events 7 and 8 to those the base class
 * knows.
 */
#include "game/publishing/bridge/HONORSDKComponent.h"

namespace QZR {

void HONORSDKComponent::HONORCommon(int eventId) { Common("HONORCommon", eventId, std::nullopt); }

void HONORSDKComponent::HONORADInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITAD, " AD init =>", std::move(text), std::move(callback), ADInitCallback);
}

void HONORSDKComponent::HONORGameCenterInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITGAMECENTER, " GameCenter Init =>", std::move(text), std::move(callback), GameCenterCallback);
}

void HONORSDKComponent::HONORILogin(std::optional<std::string> text, SDKCallback callback)
{
    // Event 7 goes out as message 607.
    Request(7, " Login =>", std::move(text), std::move(callback), HWLoginCallback);
}

void HONORSDKComponent::HONORADVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_ADVIDEO, " video play  =>", std::move(text), std::move(callback), ADVideoCallback);
}

void HONORSDKComponent::HONORADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_ADINSERTVIDEO, " inster video play  =>", std::move(text), std::move(callback), ADInsterVideoCallback);
}

// The slot returned for an event has to be the one its request method stores into, or
// HandlerCallBack would run a callback of another kind.
SDKCallback* HONORSDKComponent::CallbackFor(int eventId)
{
    switch (eventId) {
    case 7: return &HWLoginCallback;
    case 8: return &ADInsterVideoCallback;
    default: return ChannelSDKComponent::CallbackFor(eventId);
    }
}

} // namespace QZR
