/*
 * Puts the VIVO channel's number and extra event numbers on top of the shared ChannelSDKComponent,
 * and forwards requests and answer codes to it unchanged. Callbacks are held by the base class, so
 * a request has to come before the answer that is meant to run its callback.
 */
#pragma once
// The VIVO store channel: message ids 200 + event number.
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/entry/PlatformMessage.h"

namespace QZR {

class VIVOSDKComponent : public ChannelSDKComponent {
    ENGINE_COMPONENT(VIVOSDKComponent)
public:
    static constexpr int BASE = 200;
    // Event numbers from 9 up belong to one channel: 9 is EVENT_ADINSERTIMAGE here (message 209)
    // but EVENT_ADNATIVEADVERSE for OPPO (message 109), so the constants cannot be exchanged.
    static constexpr int EVENT_ADINSERTIMAGE = 9;
    static constexpr int EVENT_ADMODELVIEW = 10;
    static constexpr int EVENT_ADICON = 11;

    VIVOSDKComponent() : ChannelSDKComponent(PlatformMessage::PLATFORM_VIVO) {}

    void VIVOCommon(int eventId, std::optional<std::string> text = std::nullopt) { CommonEvent(eventId, std::move(text)); }
    void VIVOADInit(std::optional<std::string> text, SDKCallback callback) { ADInit(std::move(text), std::move(callback)); }
    void VIVOGameCenterInit(std::optional<std::string> text, SDKCallback callback)
    {
        GameCenterInit(std::move(text), std::move(callback));
    }
    void VIVOADVideoPlay(std::optional<std::string> text, long serial) { ADVideoPlay(std::move(text), serial); }
    void VIVOADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback)
    {
        ADInsterVideoPlay(std::move(text), std::move(callback));
    }

    // Run the kept callback of that kind with the code, when there is one (events 1, 2, 5, 8 answer).
    void VIVOADInitCallback(int code) { Run(ADInitCallback, code); }
    void VIVOGameCenterCallback(int code) { Run(GameCenterCallback, code); }
    void VIVOADInsterVideoCallback(int code) { Run(ADInsterVideoCallback, code); }
};

} // namespace QZR
