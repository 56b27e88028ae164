/*
 * Describes the XiaoMi channel on top of ChannelSDKComponent, which gets the channel's base number
 * and names from the constructor. Requests take an optional text, and mostly a callback; the
 * methods ending in Callback hand a result code to the kept callback of their kind through Run.
 */
#pragma once
// The XiaoMi store channel: message ids 500 + event number.
#include "game/publishing/bridge/ChannelSDKComponent.h"

namespace QZR {

class XiaoMiSDKComponent : public ChannelSDKComponent {
    ENGINE_COMPONENT(XiaoMiSDKComponent)
public:
    static constexpr int BASE = 500;
    // An event number is added to BASE: this one travels as message 507, EVENT_OnInit as 595.
    static constexpr int EVENT_OYLOGIN = 7;
    static constexpr int EVENT_NATIVE = 8;
    static constexpr int EVENT_ADNATIVEADVERSE = 9;
    static constexpr int EVENT_OnInit = 95;

    // Run by XiaoMiLoginCallback. The other callbacks run below are not declared here but
    // inherited.
    SDKCallback HWLoginCallback;

    XiaoMiSDKComponent() : ChannelSDKComponent(BASE, "XiaoMi", "PLATFORM_XiaoMi") {}

    void XiaoMiCommon(int eventId, std::optional<std::string> text = std::nullopt);
    void XiaoMiADInit(std::optional<std::string> text, SDKCallback callback);
    void XiaoMiGameCenterInit(std::optional<std::string> text, SDKCallback callback);
    void XiaoMiLogin(std::optional<std::string> text, SDKCallback callback);
    void XiaoMiADVideoPlay(std::optional<std::string> text, SDKCallback callback);

    // Run the kept callback of that kind with the code, when there is one.
    void XiaoMiADInitCallback(int code) { Run(ADInitCallback, code); }
    void XiaoMiGameCenterCallback(int code) { Run(GameCenterCallback, code); }
    void XiaoMiADVideoCallback(int code) { Run(ADVideoCallback, code); }
    void XiaoMiADInsterVideoCallback(int code) { Run(ADInsterVideoCallback, code); }
    void XiaoMiLoginCallback(int code) { Run(HWLoginCallback, code); }

protected:
    // Events 1, 2, 5, 7.
    SDKCallback* CallbackFor(int eventId) override;
};

} // namespace QZR
