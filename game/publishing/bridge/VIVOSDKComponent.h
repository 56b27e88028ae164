/*
 * Declares the VIVO channel on top of ChannelSDKComponent and adds no callback slot of its own. A
 * request method stores its callback in a base class slot and sends; the matching callback method
 * runs that slot with a code given by the caller.
 */
#pragma once
// The VIVO store channel: message ids 200 + event number.
#include "game/publishing/bridge/ChannelSDKComponent.h"

namespace QZR {

class VIVOSDKComponent : public ChannelSDKComponent {
    ENGINE_COMPONENT(VIVOSDKComponent)
public:
    // Dispatch in CommonSDKHelper routes ids 200 to 299 here by literal numbers, so a new base
    // needs a new range there.
    static constexpr int BASE = 200;
    static constexpr int EVENT_ADINSERTVIDEO = 8;
    // Events 9, 10, 11 and 95 can go out through VIVOCommon, but CallbackFor has no slot for them,
    // so their replies are logged and dropped.
    static constexpr int EVENT_ADINSERTIMAGE = 9;
    static constexpr int EVENT_ADMODELVIEW = 10;
    static constexpr int EVENT_ADICON = 11;
    static constexpr int EVENT_OnInit = 95;

    VIVOSDKComponent() : ChannelSDKComponent(BASE, "VIVO", "PLATFORM_VIVO") {}

    void VIVOCommon(int eventId, std::optional<std::string> text = std::nullopt);
    void VIVOADInit(std::optional<std::string> text, SDKCallback callback);
    void VIVOGameCenterInit(std::optional<std::string> text, SDKCallback callback);
    void VIVOADVideoPlay(std::optional<std::string> text, SDKCallback callback);
    void VIVOADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback);

    // Run the kept callback of that kind with the code, when there is one.
    void VIVOADInitCallback(int code) { Run(ADInitCallback, code); }
    void VIVOGameCenterCallback(int code) { Run(GameCenterCallback, code); }
    void VIVOADVideoCallback(int code) { Run(ADVideoCallback, code); }
    void VIVOADInsterVideoCallback(int code) { Run(ADInsterVideoCallback, code); }

protected:
    // Events 1, 2, 5, 8.
    SDKCallback* CallbackFor(int eventId) override;
};

} // namespace QZR
