/*
 * Keeps one reference to each framework component and runs the start of the game. Awake looks the
 * components up among the root's direct children, so the static getters can answer before Start
 * runs. Start then reads the platform information, launches the remote configuration fetch and
 * passes control to the consent panel. The platform information comes first because the channel it
 * sets decides which member of the remote configuration counts.
 */
#include "game/publishing/entry/GameEntry.h"

#include "engine/content/JsonValue.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/OhayooSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"
#include "game/publishing/consent/UIComponent.h"
#include "game/publishing/entry/PlatformMessage.h"
#include "game/publishing/entry/SceneComponent.h"

namespace QZR {

namespace {
// One struct holds every published reference, so a single assignment of an empty Registry clears
// them all. A new channel component needs a slot here, a getter and a Publish line.
struct Registry {
    engine::Ref<UIComponent> ui;
    engine::Ref<CommonSDKComponent> commonSDK;
    engine::Ref<VIVOSDKComponent> vivoSDK;
    engine::Ref<OPPOSDKComponent> oppoSDK;
    engine::Ref<HUAWEISDKComponent> huaweiSDK;
    engine::Ref<OhayooSDKComponent> ohayooSDK;
    engine::Ref<XiaoMiSDKComponent> xiaomiSDK;
    engine::Ref<SceneComponent> scene;
};
// The function-local static is built at first use, so callers need not care about the
// initialisation order between source files.
Registry& Slots()
{
    static Registry r;
    return r;
}
engine::StaticReset resetEntry([] { Slots() = Registry{}; });

// Takes the first direct child named childName; deeper descendants and later children of the same
// name are not looked at. On a missing child or component the slot is left as it was, so its
// getter goes on returning an empty reference.
template <class T>
void Publish(engine::GameObject* root, const char* childName, engine::Ref<T>& slot)
{
    engine::Transform* child = nullptr;
    for (engine::Transform* c : root->transform()->Children())
        if (c->gameObject()->name == childName) {
            child = c;
            break;
        }
    T* component = child ? child->gameObject()->template GetComponent<T>() : nullptr;
    if (!component) {
        engine::Debug::LogError(std::string("GameEntry: no framework component on the child \"") + childName + "\"");
        return;
    }
    slot = component;
}
} // namespace

engine::Ref<UIComponent> GameEntry::UI() { return Slots().ui; }
engine::Ref<CommonSDKComponent> GameEntry::CommonSDK() { return Slots().commonSDK; }
engine::Ref<VIVOSDKComponent> GameEntry::VIVOSDK() { return Slots().vivoSDK; }
engine::Ref<OPPOSDKComponent> GameEntry::OPPOSDK() { return Slots().oppoSDK; }
engine::Ref<HUAWEISDKComponent> GameEntry::HUAWEISDK() { return Slots().huaweiSDK; }
engine::Ref<OhayooSDKComponent> GameEntry::OhayooSDK() { return Slots().ohayooSDK; }
engine::Ref<XiaoMiSDKComponent> GameEntry::XiaoMiSDK() { return Slots().xiaomiSDK; }
engine::Ref<SceneComponent> GameEntry::Scene() { return Slots().scene; }

void GameEntry::Awake() { InitCustomComponents(); }

void GameEntry::InitCustomComponents()
{
    Registry& r = Slots();
    Publish(gameObject(), "Canvas", r.ui);
    Publish(gameObject(), "CommonSDK", r.commonSDK);
    Publish(gameObject(), "VIVOSDK", r.vivoSDK);
    Publish(gameObject(), "OPPOSDK", r.oppoSDK);
    Publish(gameObject(), "HUAWEISDK", r.huaweiSDK);
    Publish(gameObject(), "OhayooSDK", r.ohayooSDK);
    Publish(gameObject(), "XiaoMiSDK", r.xiaomiSDK);
    Publish(gameObject(), "SceneMgr", r.scene);
}

void GameEntry::Start()
{
    GetPlatformInfoSave();
    // The fetch runs as a routine beside the hand-over, so a slow or failing network does not hold
    // up the consent page. Until the answer arrives mNetSwitch has its earlier value, false by
    // default.
    StartRoutine(GetRequest());
    HandOverToConsent();
}

bool GameEntry::GetPlatformInfoSave()
{
    auto sdk = CommonSDK();
    // A missing CommonSDK component and an empty answer take the same path: the PlatformMessage
    // statics are not touched.
    std::string text = sdk ? sdk->GetPlatformInfo() : std::string();
    if (text.empty()) {
        // A desktop build has no Android side: it plays as the editor channel.
        engine::Debug::Log("GameEntry: no platform information, editor channel");
        return false;
    }
    return ReadPlatformInfo(text);
}

bool GameEntry::ReadPlatformInfo(const std::string& text)
{
    engine::JsonValue info = engine::JsonValue::Parse(text);
    if (!info.IsObject()) {
        engine::Debug::LogError("GameEntry: platform information is not a JSON object: " + engine::Debug::Excerpt(text));
        return false;
    }
    bool complete = true;
    // Logs one absent member and clears the result without stopping the read. With only
    // mServertype and mChannel present, both are stored, two errors are logged and the method
    // returns false.
    auto missing = [&](const char* member) {
        engine::Debug::LogError(std::string("GameEntry: platform information lacks \"") + member + "\": " + engine::Debug::Excerpt(text));
        complete = false;
    };
    if (auto v = info.GetString("mServertype")) PlatformMessage::mServertype = *v; else missing("mServertype");
    if (auto v = info.GetInt("mChannel")) PlatformMessage::mChannel = *v; else missing("mChannel");
    if (auto v = info.GetString("mCompany")) PlatformMessage::mCompany = *v; else missing("mCompany");
    if (auto v = info.GetString("mQQ")) PlatformMessage::mQQ = *v; else missing("mQQ");
    return complete;
}

engine::Routine GameEntry::GetRequest()
{
    std::string address = PlatformMessage::url();
    engine::HttpResponse response = co_await engine::Http::Get(address);
    if (response.Failed()) {
        engine::Debug::LogError("请求错误: " + response.error + " (" + address + ")");
        co_return;
    }
    ReadRemoteConfig(response.body);
}

bool GameEntry::ReadRemoteConfig(const std::string& body)
{
    // Every channel other than OPPO and VIVO reads "hw", the editor channel included. With
    // mChannel 2 and a body of {"vivo": true}, mNetSwitch becomes true; with mChannel 5 the same
    // body is logged as lacking "hw" and the switch stays unchanged.
    const char* member = PlatformMessage::mChannel == PlatformMessage::PLATFORM_OPPO   ? "oppo"
                         : PlatformMessage::mChannel == PlatformMessage::PLATFORM_VIVO ? "vivo"
                                                                                       : "hw";
    engine::JsonValue config = engine::JsonValue::Parse(body);
    std::optional<bool> on = config.GetBool(member);
    if (!on) {
        engine::Debug::LogError(std::string("GameEntry: remote configuration has no boolean \"") + member + "\"");
        return false;
    }
    PlatformMessage::mNetSwitch = *on;
    return true;
}

void GameEntry::HandOverToConsent()
{
    engine::GameObject* root = gameObject();
    // Only a root without a parent is marked here. This comes before the panel check, so the
    // object is kept even when the start stops below.
    if (!root->transform()->GetParent()) engine::DontDestroyOnLoad(root);
    auto ui = UI();
    if (!ui) {
        engine::Debug::LogError("GameEntry: no consent panel (UIComponent on \"Canvas\"), the start goes no further");
        return;
    }
    ui->OnShow();
}

} // namespace QZR
