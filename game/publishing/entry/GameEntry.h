#pragma once
// The framework root's registry and starter. When created it publishes the framework components
// of its children; when first activated it reads the platform information from the Android side,
// starts the remote configuration fetch and hands over to the consent step.
//
// Every part of the framework reaches the others through the registry, so the registry knows
// none of them: it holds them by handle, and what needs the parts themselves (finding them among
// the children, asking the bridge, showing the consent panel) is the starter's, EntryStarter,
// which sits above the parts and installs itself here (RegisterConsentTypes).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <string>

namespace QZR {

class UIComponent;
class SceneComponent;
class CommonSDKComponent;
class ChannelSDKComponent;
class VIVOSDKComponent;
class OPPOSDKComponent;
class HUAWEISDKComponent;
class OhayooSDKComponent;
class XiaoMiSDKComponent;
class EntryStarter;

class GameEntry : public engine::Component {
    ENGINE_COMPONENT(GameEntry)
public:
    // Set once, by InitCustomComponents; empty until a framework root has been created (a scene
    // started directly, without the first scene, has none: every user checks).
    static engine::Ref<UIComponent> UI();
    static engine::Ref<CommonSDKComponent> CommonSDK();
    static engine::Ref<VIVOSDKComponent> VIVOSDK();
    static engine::Ref<OPPOSDKComponent> OPPOSDK();
    static engine::Ref<HUAWEISDKComponent> HUAWEISDK();
    static engine::Ref<OhayooSDKComponent> OhayooSDK();
    static engine::Ref<XiaoMiSDKComponent> XiaoMiSDK();
    static engine::Ref<SceneComponent> Scene();
    // The registered component of a channel (a row of the channel table with a child), or empty.
    static engine::Ref<ChannelSDKComponent> Channel(int number);
    // The component of PlatformMessage::mChannel, or empty (the editor channel has none).
    static engine::Ref<ChannelSDKComponent> CurrentChannel();

    // What InitCustomComponents found, as the starter publishes it (the accessors above read it).
    struct Parts {
        engine::Ref<UIComponent> ui;
        engine::Ref<CommonSDKComponent> commonSDK;
        std::map<int, engine::Ref<ChannelSDKComponent>> channels; // by channel number
        // The channel components of the channels with a class of their own, among `channels`.
        engine::Ref<VIVOSDKComponent> vivo;
        engine::Ref<OPPOSDKComponent> oppo;
        engine::Ref<HUAWEISDKComponent> huawei;
        engine::Ref<OhayooSDKComponent> ohayoo;
        engine::Ref<XiaoMiSDKComponent> xiaomi;
        engine::Ref<SceneComponent> scene;
    };

    // The steps of the start that use the parts, filled by the starter; a step left empty is
    // logged and skipped.
    struct Starter {
        void (*publish)(GameEntry& entry) = nullptr;  // InitCustomComponents
        std::string (*platformInfo)() = nullptr;       // the bridge's answer, "" without an Android side
        void (*handOver)() = nullptr;                 // HandOverToConsent, once the root is kept
    };

    void Awake() override;
    void Start() override;

    // Finds each named direct child and publishes its component: "Canvas", "CommonSDK", the child
    // of each channel row ("OPPOSDK", "VIVOSDK", ...), "SceneMgr"; a missing one is logged. A row
    // served by the generic channel component gets its child made when the scene has none. The
    // finding is the starter's (EntryStarter::Publish).
    void InitCustomComponents();
    // Reads the Android side's platform information into the PlatformMessage statics. Without an
    // Android side (empty information) the editor channel stays; a member that is missing or
    // has the wrong type is logged and keeps its default. False when anything was missing.
    bool GetPlatformInfoSave();
    // The parsing half of GetPlatformInfoSave, for a non-empty text.
    static bool ReadPlatformInfo(const std::string& text);
    // Stores the channel's switch of a remote configuration body in mNetSwitch; false (logged)
    // when the body has no boolean for the channel.
    static bool ReadRemoteConfig(const std::string& body);
    // Fetches the remote configuration file and stores the channel's switch in mNetSwitch.
    engine::Routine GetRequest();
    // The hand-over to the consent panel (UI().OnShow()), which loads the menu once the player has
    // agreed. The framework root is kept across scene changes, so the channel components live for
    // the whole process. A first scene whose own start panel (StartAll, Advise) asks instead has
    // no "Canvas" under the root; without any consent panel nothing goes on (logged).
    void HandOverToConsent();

private:
    // Only the starter writes the registry: read-only for every other part.
    friend class EntryStarter;
    static const Parts& Published();
    static void Publish(Parts parts);
    static void SetStarter(const Starter& starter);
};

} // namespace QZR
