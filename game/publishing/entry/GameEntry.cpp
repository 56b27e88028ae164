/*
 * Holds the registry through which framework parts find each other, and runs the start sequence.
 * Awake has the starter publish the parts. Start then reads the platform information, launches the
 * remote configuration request and hands over to the consent step. That order matters, because the
 * channel number read first selects the remote switch and the consent pages. The starter must be
 * installed before Awake, since the steps that touch the parts run through its function pointers.
 */
#include "game/publishing/entry/GameEntry.h"

#include "engine/content/JsonValue.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/ui/TextLimit.h"
#include "game/publishing/entry/ChannelTable.h"
#include "game/publishing/entry/PlatformMessage.h"

namespace QZR {

namespace {
// A static inside a function is built at first use, so the registry does not depend on the order
// in which source files are initialised.
GameEntry::Parts& Slots()
{
    static GameEntry::Parts parts;
    return parts;
}
// Empties the registry, so that one run does not see the handles of the run before.
engine::StaticReset resetEntry([] { Slots() = GameEntry::Parts{}; });

// Installed once by the registration of the entry's types; kept across the resets between runs.
constinit GameEntry::Starter starter;
} // namespace

const GameEntry::Parts& GameEntry::Published() { return Slots(); }
// Replaces the whole registry: a part left unset in `parts` becomes empty and does not keep its
// earlier handle.
void GameEntry::Publish(Parts parts) { Slots() = std::move(parts); }
void GameEntry::SetStarter(const Starter& set) { starter = set; }

engine::Ref<UIComponent> GameEntry::UI() { return Slots().ui; }
engine::Ref<CommonSDKComponent> GameEntry::CommonSDK() { return Slots().commonSDK; }
engine::Ref<VIVOSDKComponent> GameEntry::VIVOSDK() { return Slots().vivo; }
engine::Ref<OPPOSDKComponent> GameEntry::OPPOSDK() { return Slots().oppo; }
engine::Ref<HUAWEISDKComponent> GameEntry::HUAWEISDK() { return Slots().huawei; }
engine::Ref<OhayooSDKComponent> GameEntry::OhayooSDK() { return Slots().ohayoo; }
engine::Ref<XiaoMiSDKComponent> GameEntry::XiaoMiSDK() { return Slots().xiaomi; }
engine::Ref<SceneComponent> GameEntry::Scene() { return Slots().scene; }

engine::Ref<ChannelSDKComponent> GameEntry::Channel(int number)
{
    // Uses find because operator[] would add an empty entry for each unknown number asked for.
    auto it = Slots().channels.find(number);
    return it == Slots().channels.end() ? engine::Ref<ChannelSDKComponent>() : it->second;
}

// Reads mChannel on each call, so the result can change once Start has read the platform
// information.
engine::Ref<ChannelSDKComponent> GameEntry::CurrentChannel() { return Channel(PlatformMessage::mChannel); }

void GameEntry::Awake() { InitCustomComponents(); }

void GameEntry::InitCustomComponents()
{
    if (!starter.publish) {
        engine::Debug::LogError("GameEntry: no starter installed, the framework components are not published");
        return;
    }
    starter.publish(*this);
}

void GameEntry::Start()
{
    // The result is not used: after missing or incomplete information the start goes on with the
    // values the statics hold.
    GetPlatformInfoSave();
    // Not waited for, so the consent panel can appear while mNetSwitch still has its earlier
    // value.
    StartRoutine(GetRequest());
    HandOverToConsent();
}

bool GameEntry::GetPlatformInfoSave()
{
    // A starter without this function gives the same empty text as a build without an Android
    // side.
    std::string text = starter.platformInfo ? starter.platformInfo() : std::string();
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
    // Reading goes on after a missing member, so each gap gets its own log line and the members
    // that are present are still stored.
    bool complete = true;
    auto missing = [&](const char* member) {
        engine::Debug::LogError(std::string("GameEntry: platform information lacks \"") + member + "\": " + engine::Debug::Excerpt(text));
        complete = false;
    };
    if (auto v = info.GetString("mServertype")) PlatformMessage::mServertype = *v; else missing("mServertype");
    if (auto v = info.GetInt("mChannel")) {
        // The editor channel is tested separately because it has no row in the table.
        if (*v == PlatformMessage::PLATFORM_EDITOR || ChannelTable::Of(*v)) {
            PlatformMessage::mChannel = *v;
        } else {
            // An unknown channel would send the messages of none of them.
            std::span<const ChannelRow> rows = ChannelTable::Rows();
            // Takes the last row's number as the highest, which holds only while the table stays
            // in number order.
            std::string known = "0 to " + std::to_string(rows.empty() ? 0 : rows.back().number);
            engine::Debug::LogError("GameEntry: platform information: \"mChannel\" " + std::to_string(*v) + " is not a channel (" +
                                    known + "); using the editor channel 0");
            // This case leaves `complete` as it is: the member was present, so the function can
            // still return true.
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
    // Kept in a local because the failure messages need the address again after the wait.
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
    // The switch name depends on the channel: an OPPO build reads "oppo", the editor channel reads
    // "hw".
    const ChannelRow* row = ChannelTable::Current();
    const char* member = row ? row->remoteSwitch : ChannelTable::DEFAULT_REMOTE_SWITCH;
    engine::JsonValue config = engine::JsonValue::Parse(body);
    std::optional<bool> on = config.GetBool(member);
    // Tests whether a value exists, not what it is: a `false` in the body passes and is stored as
    // off.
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
    // Comes before the hand-over, which can lead to the menu's scene load. A root under a parent
    // is not marked here.
    if (!root->transform()->GetParent()) engine::DontDestroyOnLoad(root);
    if (!starter.handOver) {
        engine::Debug::LogError("GameEntry: no starter installed, the start goes no further");
        return;
    }
    starter.handOver();
}

} // namespace QZR
