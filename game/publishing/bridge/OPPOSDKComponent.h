/*
 * Wraps the shared channel requests for OPPO and adds the numbers of this channel's extra events.
 * Requests and answers go straight to ChannelSDKComponent, which holds the callbacks, so the two
 * sides of an exchange meet in the base class. There is no login wrapper here; StartChain calls
 * Login on the base type.
 */
#pragma once
// The OPPO store channel: message ids 100 + event number.
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/entry/PlatformMessage.h"

namespace QZR {

class OPPOSDKComponent : public ChannelSDKComponent {
    ENGINE_COMPONENT(OPPOSDKComponent)
public:
    static constexpr int BASE = 100;
    static constexpr int EVENT_OPPOLOGIN = 7;
    // Events 9 to 12 have no method of their own and go out through OPPOCommon; OPPOCommon(10),
    // for instance, stands for message 100 + 10 = 110.
    static constexpr int EVENT_ADNATIVEADVERSE = 9;
    static constexpr int EVENT_ADNATIVEBANNER = 10;
    static constexpr int EVENT_ADICON = 11;
    static constexpr int EVENT_MORE = 12;

    OPPOSDKComponent() : ChannelSDKComponent(PlatformMessage::PLATFORM_OPPO) {}

    void OPPOCommon(int eventId, std::optional<std::string> text = std::nullopt) { CommonEvent(eventId, std::move(text)); }
    void OPPOADInit(std::optional<std::string> text, SDKCallback callback) { ADInit(std::move(text), std::move(callback)); }
    void OPPOGameCenterInit(std::optional<std::string> text, SDKCallback callback)
    {
        GameCenterInit(std::move(text), std::move(callback));
    }
    void OPPOADVideoPlay(std::optional<std::string> text, long serial) { ADVideoPlay(std::move(text), serial); }
    void OPPOADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback)
    {
        ADInsterVideoPlay(std::move(text), std::move(callback));
    }

    // Run the kept callback of that kind with the code, when there is one (events 1, 2, 5, 8 answer).
    void OPPOADInitCallback(int code) { Run(ADInitCallback, code); }
    void OPPOGameCenterCallback(int code) { Run(GameCenterCallback, code); }
    void OPPOADInsterVideoCallback(int code) { Run(ADInsterVideoCallback, code); }
};

} // namespace QZR
