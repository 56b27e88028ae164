/*
 * Sends the XiaoMi channel's requests and maps reply events to callback slots. The request methods
 * pass their callback to Request, which stores it and sends; CommonSDKHelper brings replies with
 * ids 500 to 599 back to HandlerCallBack.
 */
#include "game/publishing/bridge/XiaoMiSDKComponent.h"

namespace QZR {

void XiaoMiSDKComponent::XiaoMiCommon(int eventId, std::optional<std::string> text) { Common("XiaoMiCommon", eventId, std::move(text)); }

void XiaoMiSDKComponent::XiaoMiADInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITAD, " AD init =>", std::move(text), std::move(callback), ADInitCallback);
}

void XiaoMiSDKComponent::XiaoMiGameCenterInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITGAMECENTER, " GameCenter Init =>", std::move(text), std::move(callback), GameCenterCallback);
}

void XiaoMiSDKComponent::XiaoMiLogin(std::optional<std::string> text, SDKCallback callback)
{
    // The 7 here and the case in CallbackFor belong together: changing one alone would cut login
    // replies off from this slot.
    Request(7, " Login =>", std::move(text), std::move(callback), HWLoginCallback);
}

void XiaoMiSDKComponent::XiaoMiADVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_ADVIDEO, " video play  =>", std::move(text), std::move(callback), ADVideoCallback);
}

SDKCallback* XiaoMiSDKComponent::CallbackFor(int eventId)
{
    switch (eventId) {
    case 7: return &HWLoginCallback;
    // Events 1, 2 and 5 get their slots from the base class.
    default: return ChannelSDKComponent::CallbackFor(eventId);
    }
}

} // namespace QZR
