/*
 * Connects the framework root's children with GameEntry's registry. Install hands over function
 * pointers, so the entry and the scene loader can call these steps without knowing the parts.
 * Publish copies the registry, looks the parts up by child name, rebuilds the channel map from
 * ChannelTable and writes the copy back in one go. PlatformInfo, HandOver and the loading screen
 * read that registry, so they find the parts only once Publish has run.
 */
#include "game/publishing/consent/EntryStarter.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/OhayooSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"
#include "game/publishing/consent/Advise.h"
#include "game/publishing/consent/StartAll.h"
#include "game/publishing/consent/UIComponent.h"
#include "game/publishing/entry/ChannelTable.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/PlatformMessage.h"
#include "game/publishing/entry/SceneComponent.h"

#include <map>

namespace QZR {

namespace {

// Looks at direct children only and returns the first match, so a part nested deeper is not found.
// The root must not be null.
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

// A child that exists but carries no T is treated like a missing child.
template <class T>
void Find(engine::GameObject* root, const char* childName, engine::Ref<T>& slot)
{
    engine::GameObject* child = ChildNamed(root, childName);
    T* component = child ? child->template GetComponent<T>() : nullptr;
    if (!component) return Missing(childName);
    slot = component;
}

void FindChannel(engine::GameObject* root, const ChannelRow& row, std::map<int, engine::Ref<ChannelSDKComponent>>& channels)
{
    engine::GameObject* child = ChildNamed(root, row.child);
    ChannelSDKComponent* component = child ? child->GetComponent<ChannelSDKComponent>() : nullptr;
    // Only a row naming the generic class may be filled in. For a row with its own class, a
    // generic component would fail the cast in Typed, so its absence is reported instead.
    if (!component && std::string(row.component) == "ChannelSDKComponent") {
        // A channel without a class of its own needs nothing authored.
        if (!child) {
            child = engine::GameObject::Create(row.child);
            child->transform()->SetParent(root->transform(), false);
        }
        component = child->AddComponent<ChannelSDKComponent>();
        // Set before the number check below, which would otherwise compare a value this row never
        // gave.
        component->channel = row.number;
    }
    if (!component) return Missing(row.child);
    // A component on the wrong child would answer for another channel's number, so it stays out of
    // the map.
    if (component->channel != row.number) {
        engine::Debug::LogError(std::string("GameEntry: the child \"") + row.child + "\" serves channel " +
                                std::to_string(component->channel) + ", not " + std::to_string(row.number));
        return;
    }
    channels[row.number] = component;
}

// Empty when the channel has no entry or its component is of another class: dynamic_cast then
// yields null.
template <class T>
engine::Ref<T> Typed(const GameEntry::Parts& parts, int number)
{
    auto it = parts.channels.find(number);
    return engine::Ref<T>(it == parts.channels.end() ? nullptr : dynamic_cast<T*>(it->second.Get()));
}

// The consent canvas's pages, for each step of a load.
SceneComponent::LoadingScreen CanvasPages()
{
    // Asked anew on each call, so the loader gets the canvas published at that moment, or an empty
    // loading screen.
    auto ui = GameEntry::UI();
    if (!ui) return {};
    return {true, ui->pag_Advise, ui->mysdk};
}

} // namespace

void EntryStarter::Install()
{
    GameEntry::SetStarter({&EntryStarter::Publish, &EntryStarter::PlatformInfo, &EntryStarter::HandOver});
    SceneComponent::SetLoadingScreen(&CanvasPages);
}

void EntryStarter::Publish(GameEntry& entry)
{
    engine::GameObject* root = entry.gameObject();
    // Starting from the published parts is what lets a failed Find leave the earlier value in
    // place.
    GameEntry::Parts parts = GameEntry::Published();
    // A first scene with a start panel of its own (StartAll, Advise) has no "Canvas" under the
    // root; the hand-over tells the two apart.
    if (ChildNamed(root, "Canvas")) Find(root, "Canvas", parts.ui);
    else parts.ui = {};
    Find(root, "CommonSDK", parts.commonSDK);
    // Unlike the single slots, channels start empty: one that fails its lookup now loses its
    // earlier entry.
    parts.channels.clear();
    for (const ChannelRow& row : ChannelTable::Rows())
        if (row.child) FindChannel(root, row, parts.channels);
    Find(root, "SceneMgr", parts.scene);
    // The typed slots are read from the channel map, so they must be filled after the loop above.
    parts.vivo = Typed<VIVOSDKComponent>(parts, PlatformMessage::PLATFORM_VIVO);
    parts.oppo = Typed<OPPOSDKComponent>(parts, PlatformMessage::PLATFORM_OPPO);
    parts.huawei = Typed<HUAWEISDKComponent>(parts, PlatformMessage::PLATFORM_HUAWEI);
    parts.ohayoo = Typed<OhayooSDKComponent>(parts, PlatformMessage::PLATFORM_Ohayoo);
    parts.xiaomi = Typed<XiaoMiSDKComponent>(parts, PlatformMessage::PLATFORM_XiaoMi);
    GameEntry::Publish(std::move(parts));
}

std::string EntryStarter::PlatformInfo()
{
    auto sdk = GameEntry::CommonSDK();
    return sdk ? sdk->GetPlatformInfo() : std::string();
}

void EntryStarter::HandOver()
{
    auto ui = GameEntry::UI();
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
