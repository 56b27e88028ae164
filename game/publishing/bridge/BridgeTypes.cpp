/*
 * Makes the bridge's component classes known to the type registry and binds the name of the
 * receiver's message method to CommonSDKHelper. Both steps sit in one function, so the receiver
 * class and the action that reaches it are registered together.
 */
#include "game/publishing/bridge/BridgeTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/bridge/CommonSDKHelper.h"
#include "game/publishing/bridge/HONORSDKComponent.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/OhayooSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"

using engine::TypeRegistry;

void RegisterBridgeTypes()
{
    TypeRegistry::RegisterComponent<QZR::CommonSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::CommonSDKHelper>();
    // The generic component is registered beside the channels' own classes, because a channel
    // without a class uses it directly with its number in the field "channel".
    TypeRegistry::RegisterComponent<QZR::ChannelSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::OPPOSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::VIVOSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::HUAWEISDKComponent>();
    TypeRegistry::RegisterComponent<QZR::OhayooSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::XiaoMiSDKComponent>();
    TypeRegistry::RegisterComponent<QZR::HONORSDKComponent>();
    // What the Android side calls on the receiver object.
    engine::ActionRegistry::Register("OnMessageFromPlatform2Game", &QZR::CommonSDKHelper::OnMessageFromPlatform2Game);
}
