/*
 * Sends the HUAWEI channel's requests and names the slot that each reply belongs to. The request
 * methods differ only in event number, log text and slot; Request in the base class does the
 * storing and sending. HandlerCallBack later finds the same slot through CallbackFor.
 */
#include "game/publishing/bridge/HUAWEISDKComponent.h"

namespace QZR {

// No callback is stored here, so a reply to event 5 sent this way would run the one left by the
// last HUAWEIADVideoPlay.
void HUAWEISDKComponent::HUAWEICommon(int eventId, std::optional<std::string> text) { Common("HUAWEICommon", eventId, std::move(text)); }

void HUAWEISDKComponent::HUAWEIADInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITAD, " AD init =>", std::move(text), std::move(callback), ADInitCallback);
}

void HUAWEISDKComponent::HUAWEIGameCenterInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITGAMECENTER, " GameCenter Init =>", std::move(text), std::move(callback), GameCenterCallback);
}

void HUAWEISDKComponent::HUAWEILogin(std::optional<std::string> text, SDKCallback callback)
{
    Request(7, " Login =>", std::move(text), std::move(callback), HWLoginCallback);
}

void HUAWEISDKComponent::HUAWEIADVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_ADVIDEO, " video play  =>", std::move(text), std::move(callback), ADVideoCallback);
}

void HUAWEISDKComponent::HUAWEIADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_ADINSERTVIDEO, " inster video play  =>", std::move(text), std::move(callback), ADInsterVideoCallback);
}

SDKCallback* HUAWEISDKComponent::CallbackFor(int eventId)
{
    switch (eventId) {
    case 7: return &HWLoginCallback;
    case 8: return &ADInsterVideoCallback;
    // Events 1, 2 and 5 are found in the base class; for others it returns null and the reply is
    // logged and dropped.
    default: return ChannelSDKComponent::CallbackFor(eventId);
    }
}

} // namespace QZR
