#include "game/publishing/entry/GameEntry.h"

#include "engine/content/JsonValue.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/ui/TextLimit.h"
#include "game/publishing/bridge/ChannelTable.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/OhayooSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"
#include "game/publishing/consent/Advise.h"
#include "game/publishing/consent/StartAll.h"
#include "game/publishing/consent/UIComponent.h"
#include "game/publishing/entry/PlatformMessage.h"
#include "game/publishing/entry/SceneComponent.h"

#include <map>

namespace QZR {

namespace {
struct Registry {
    engine::Ref<UIComponent> ui;
    engine::Ref<CommonSDKComponent> commonSDK;
    std::map<int, engine::Ref<ChannelSDKComponent>> channels;
    engine::Ref<SceneComponent> scene;
};
Registry& Slots()
{
    static Registry r;
    return r;
}
engine::StaticReset resetEntry([] { Slots() = Registry{}; });

engine::GameObject* ChildNamed(engine::GameObject* root, const char* childName)
{
    for (engine::Transform* c : root->transform()->Children())
        if (c->gameObject()->name == childName) return c->gameObject();
    return nullptr;
}

void Missing(const char* childName)
{
    engine::Debug::LogError(std::string("GameEntry: no framework component on the child \"") + childName + "\"");
}

template <class T>
void Publish(engine::GameObject* root, const char* childName, engine::Ref<T>& slot)
{
    engine::GameObject* child = ChildNamed(root, childName);
    T* component = child ? child->template GetComponent<T>() : nullptr;
    if (!component) return Missing(childName);
    slot = component;
}

void PublishChannel(engine::GameObject* root, const ChannelRow& row)
{
    engine::GameObject* child = ChildNamed(root, row.child);
    ChannelSDKComponent* component = child ? child->GetComponent<ChannelSDKComponent>() : nullptr;
    if (!component && std::string(row.component) == "ChannelSDKComponent") {
        // A channel without a class of its own needs nothing authored.
        if (!child) {
            child = engine::GameObject::Create(row.child);
            child->transform()->SetParent(root->transform(), false);
        }
        component = child->AddComponent<ChannelSDKComponent>();
        component->channel = row.number;
    }
    if (!component) return Missing(row.child);
    if (component->channel != row.number) {
        engine::Debug::LogError(std::string("GameEntry: the child \"") + row.child + "\" serves channel " +
                                std::to_string(component->channel) + ", not " + std::to_string(row.number));
        return;
    }
    Slots().channels[row.number] = component;
}

template <class T>
engine::Ref<T> Typed(int number)
{
    return engine::Ref<T>(dynamic_cast<T*>(GameEntry::Channel(number).Get()));
}
} // namespace

engine::Ref<UIComponent> GameEntry::UI() { return Slots().ui; }
engine::Ref<CommonSDKComponent> GameEntry::CommonSDK() { return Slots().commonSDK; }
engine::Ref<VIVOSDKComponent> GameEntry::VIVOSDK() { return Typed<VIVOSDKComponent>(PlatformMessage::PLATFORM_VIVO); }
engine::Ref<OPPOSDKComponent> GameEntry::OPPOSDK() { return Typed<OPPOSDKComponent>(PlatformMessage::PLATFORM_OPPO); }
engine::Ref<HUAWEISDKComponent> GameEntry::HUAWEISDK() { return Typed<HUAWEISDKComponent>(PlatformMessage::PLATFORM_HUAWEI); }
engine::Ref<OhayooSDKComponent> GameEntry::OhayooSDK() { return Typed<OhayooSDKComponent>(PlatformMessage::PLATFORM_Ohayoo); }
engine::Ref<XiaoMiSDKComponent> GameEntry::XiaoMiSDK() { return Typed<XiaoMiSDKComponent>(PlatformMessage::PLATFORM_XiaoMi); }
engine::Ref<SceneComponent> GameEntry::Scene() { return Slots().scene; }

engine::Ref<ChannelSDKComponent> GameEntry::Channel(int number)
{
    auto it = Slots().channels.find(number);
    return it == Slots().channels.end() ? engine::Ref<ChannelSDKComponent>() : it->second;
}

engine::Ref<ChannelSDKComponent> GameEntry::CurrentChannel() { return Channel(PlatformMessage::mChannel); }

void GameEntry::Awake() { InitCustomComponents(); }

void GameEntry::InitCustomComponents()
{
    Registry& r = Slots();
    // A first scene with a start panel of its own (StartAll, Advise) has no "Canvas" under the
    // root; the hand-over tells the two apart.
    if (ChildNamed(gameObject(), "Canvas")) Publish(gameObject(), "Canvas", r.ui);
    else r.ui = {};
    Publish(gameObject(), "CommonSDK", r.commonSDK);
    r.channels.clear();
    for (const ChannelRow& row : ChannelTable::Rows())
        if (row.child) PublishChannel(gameObject(), row);
    Publish(gameObject(), "SceneMgr", r.scene);
}

void GameEntry::Start()
{
    GetPlatformInfoSave();
    StartRoutine(GetRequest());
    HandOverToConsent();
}

bool GameEntry::GetPlatformInfoSave()
{
    auto sdk = CommonSDK();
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
    auto missing = [&](const char* member) {
        engine::Debug::LogError(std::string("GameEntry: platform information lacks \"") + member + "\": " + engine::Debug::Excerpt(text));
        complete = false;
    };
    if (auto v = info.GetString("mServertype")) PlatformMessage::mServertype = *v; else missing("mServertype");
    if (auto v = info.GetInt("mChannel")) {
        if (*v == PlatformMessage::PLATFORM_EDITOR || ChannelTable::Of(*v)) {
            PlatformMessage::mChannel = *v;
        } else {
            // An unknown channel would send the messages of none of them.
            std::span<const ChannelRow> rows = ChannelTable::Rows();
            std::string known = "0 to " + std::to_string(rows.empty() ? 0 : rows.back().number);
            engine::Debug::LogError("GameEntry: platform information: \"mChannel\" " + std::to_string(*v) + " is not a channel (" +
                                    known + "); using the editor channel 0");
            PlatformMessage::mChannel = PlatformMessage::PLATFORM_EDITOR;
        }
    } else {
        missing("mChannel");
    }
    if (auto v = info.GetString("mCompany")) PlatformMessage::mCompany = *v; else missing("mCompany");
    if (auto v = info.GetString("mQQ")) PlatformMessage::mQQ = *v; else missing("mQQ");
    // Both go into the agreement's text on screen.
    engine::TextLimit::Cut(PlatformMessage::mCompany, "the Android side's platform information, \"mCompany\"",
                           engine::TextLimit::NAME_BYTES);
    engine::TextLimit::Cut(PlatformMessage::mQQ, "the Android side's platform information, \"mQQ\"",
                           engine::TextLimit::NAME_BYTES);
    return complete;
}

engine::Routine GameEntry::GetRequest()
{
    std::string address = PlatformMessage::url();
    engine::HttpResponse response = co_await engine::Http::Get(address);
    if (response.Failed()) {
        // Nothing serving the address is the offline game (one info line), not a failure.
        if (!engine::Http::NoteUnreachable(response, address))
            engine::Debug::LogError("请求错误: " + response.error + " (" + address + ")");
        co_return;
    }
    ReadRemoteConfig(response.body);
}

bool GameEntry::ReadRemoteConfig(const std::string& body)
{
    const ChannelRow* row = ChannelTable::Current();
    const char* member = row ? row->remoteSwitch : ChannelTable::DEFAULT_REMOTE_SWITCH;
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
    if (!root->transform()->GetParent()) engine::DontDestroyOnLoad(root);
    auto ui = UI();
    if (ui) {
        ui->OnShow();
        return;
    }
    // The other first scenes ask for the agreement and load the menu themselves.
    engine::World& world = engine::World::Get();
    if (world.FindObjectOfType<StartAll>(true) || world.FindObjectOfType<Advise>(true)) {
        engine::Debug::Log("GameEntry: the scene's own start panel asks for the agreement");
        return;
    }
    engine::Debug::LogError("GameEntry: no consent panel (UIComponent on \"Canvas\"), the start goes no further");
}

} // namespace QZR
