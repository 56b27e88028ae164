/*
 * Sends the OPPO channel's requests, each tied to one event number and one callback slot of the
 * base class. OPPOCommon sends any event without storing a callback.
 */
#include "game/publishing/bridge/OPPOSDKComponent.h"

namespace QZR {

void OPPOSDKComponent::OPPOCommon(int eventId, std::optional<std::string> text) { Common("OPPOCommon", eventId, std::move(text)); }

void OPPOSDKComponent::OPPOADInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITAD, " AD init =>", std::move(text), std::move(callback), ADInitCallback);
}

void OPPOSDKComponent::OPPOGameCenterInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITGAMECENTER, " GameCenter Init =>", std::move(text), std::move(callback), GameCenterCallback);
}

void OPPOSDKComponent::OPPOADVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_ADVIDEO, " video play  =>", std::move(text), std::move(callback), ADVideoCallback);
}

void OPPOSDKComponent::OPPOADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    // Goes out as message 108; a reply with that id is event 8 again and finds this slot through
    // CallbackFor.
    Request(EVENT_ADINSERTVIDEO, " inster video play  =>", std::move(text), std::move(callback), ADInsterVideoCallback);
}

// Only event 8 is added here. Event 7 falls through to the base class, which returns null for it.
SDKCallback* OPPOSDKComponent::CallbackFor(int eventId)
{
    switch (eventId) {
    case 8: return &ADInsterVideoCallback;
    default: return ChannelSDKComponent::CallbackFor(eventId);
    }
}

} // namespace QZR
