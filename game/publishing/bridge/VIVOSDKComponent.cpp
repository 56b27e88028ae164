/*
 * Sends the VIVO channel's requests, each with its event number, log text and callback slot, and
 * leaves storing and sending to the base class. VIVOCommon sends an event and leaves the slots as
 * they are.
 */
#include "game/publishing/bridge/VIVOSDKComponent.h"

namespace QZR {

void VIVOSDKComponent::VIVOCommon(int eventId, std::optional<std::string> text) { Common("VIVOCommon", eventId, std::move(text)); }

void VIVOSDKComponent::VIVOADInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITAD, " AD init =>", std::move(text), std::move(callback), ADInitCallback);
}

void VIVOSDKComponent::VIVOGameCenterInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITGAMECENTER, " GameCenter Init =>", std::move(text), std::move(callback), GameCenterCallback);
}

void VIVOSDKComponent::VIVOADVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    // A second play before the first reply replaces the callback, so both replies would run the
    // newer one.
    Request(EVENT_ADVIDEO, " video play  =>", std::move(text), std::move(callback), ADVideoCallback);
}

void VIVOSDKComponent::VIVOADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_ADINSERTVIDEO, " inster video play  =>", std::move(text), std::move(callback), ADInsterVideoCallback);
}

SDKCallback* VIVOSDKComponent::CallbackFor(int eventId)
{
    switch (eventId) {
    // Matches EVENT_ADINSERTVIDEO, the event VIVOADInsterVideoPlay sends as message 208.
    case 8: return &ADInsterVideoCallback;
    default: return ChannelSDKComponent::CallbackFor(eventId);
    }
}

} // namespace QZR
