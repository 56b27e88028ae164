/*
 * Serves the XiaoMi channel by forwarding initialisation, login and video requests to
 * ChannelSDKComponent and handing answer codes to the callbacks held there. EntryStarter publishes
 * it both under its channel number and in a slot of its exact type, so it must remain derived from
 * the base class.
 */
#pragma once
// The XiaoMi store channel: message ids 500 + event number.
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/entry/PlatformMessage.h"

namespace QZR {

class XiaoMiSDKComponent : public ChannelSDKComponent {
    ENGINE_COMPONENT(XiaoMiSDKComponent)
public:
    static constexpr int BASE = 500;
    // Ohayoo uses the same name and number; only the base keeps the messages apart, 507 here and
    // 407 there.
    static constexpr int EVENT_OYLOGIN = 7;
    // Event 8 is a native event here, while Ohayoo uses 8 for switching accounts.
    static constexpr int EVENT_NATIVE = 8;
    static constexpr int EVENT_ADNATIVEADVERSE = 9;

    XiaoMiSDKComponent() : ChannelSDKComponent(PlatformMessage::PLATFORM_XiaoMi) {}

    void XiaoMiCommon(int eventId, std::optional<std::string> text = std::nullopt) { CommonEvent(eventId, std::move(text)); }
    void XiaoMiADInit(std::optional<std::string> text, SDKCallback callback) { ADInit(std::move(text), std::move(callback)); }
    void XiaoMiGameCenterInit(std::optional<std::string> text, SDKCallback callback)
    {
        GameCenterInit(std::move(text), std::move(callback));
    }
    void XiaoMiLogin(std::optional<std::string> text, SDKCallback callback) { Login(std::move(text), std::move(callback)); }
    void XiaoMiADVideoPlay(std::optional<std::string> text, long serial) { ADVideoPlay(std::move(text), serial); }

    // Run the kept callback of that kind with the code, when there is one (events 1, 2, 5, 7 answer).
    void XiaoMiADInitCallback(int code) { Run(ADInitCallback, code); }
    void XiaoMiGameCenterCallback(int code) { Run(GameCenterCallback, code); }
    void XiaoMiADInsterVideoCallback(int code) { Run(ADInsterVideoCallback, code); }
    void XiaoMiLoginCallback(int code) { Run(HWLoginCallback, code); }
};

} // namespace QZR
