#pragma once
// The framework's end of the Android message bridge: sends messages to the current activity and
// reads its platform information. When created it makes the hidden receiver object to which the
// Android side delivers its replies.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>

namespace QZR {

class CommonSDKHelper;

class CommonSDKComponent : public engine::Component {
    ENGINE_COMPONENT(CommonSDKComponent)
public:
    // The receiver object's name, agreed with the Android side.
    static constexpr const char* RECEIVER_NAME = "PlatformReceiver";

    engine::Ref<engine::GameObject> m_PlatformObject;
    // Whether there is a current Android activity (read once, at creation).
    bool m_GameHelperJavaClass = false;
    engine::Ref<CommonSDKHelper> m_CommonSDKHelper;

    void Awake() override;

    // One message to the Android side; an absent text reaches it as null; `serial` (0: none)
    // names a request whose report carries it back. Silent without an activity.
    void SendGameMessageToPlatform(int iMsgId, std::optional<std::string> strJson = std::nullopt, long serial = 0);
    // The platform information JSON, or "" when there is no Android side.
    std::string GetPlatformInfo();
};

} // namespace QZR
