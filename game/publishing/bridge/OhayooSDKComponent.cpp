/*
 * Sends the Ohayoo channel's requests through the base class, which stores each callback and adds
 * the channel's base to the event number. CallbackFor leads a reply back to the same slot.
 */
#include "game/publishing/bridge/OhayooSDKComponent.h"

namespace QZR {

void OhayooSDKComponent::OhayooCommon(int eventId) { Common("OhayooCommon", eventId, std::nullopt); }

void OhayooSDKComponent::OhayooADInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITAD, " AD init =>", std::move(text), std::move(callback), ADInitCallback);
}

void OhayooSDKComponent::OhayooGameCenterInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITGAMECENTER, " GameCenter Init =>", std::move(text), std::move(callback), GameCenterCallback);
}

void OhayooSDKComponent::OhayooLogin(std::optional<std::string> text, SDKCallback callback)
{
    // Event 7 goes out as message 407, and CallbackFor has to return this same slot for 7.
    Request(7, " Login =>", std::move(text), std::move(callback), HWLoginCallback);
}

void OhayooSDKComponent::OhayooADVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_ADVIDEO, " video play  =>", std::move(text), std::move(callback), ADVideoCallback);
}

SDKCallback* OhayooSDKComponent::CallbackFor(int eventId)
{
    switch (eventId) {
    case 7: return &HWLoginCallback;
    // Event 8 has no case here, unlike in the channels that play inster videos, so a reply with id
    // 408 is logged and dropped.
    default: return ChannelSDKComponent::CallbackFor(eventId);
    }
}

} // namespace QZR
