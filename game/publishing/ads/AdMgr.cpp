#include "game/publishing/ads/AdMgr.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"

namespace QZR::AdFrame {

engine::Ref<AdMgr> AdMgr::Instance()
{
    if (!engine::InstanceSlot<AdMgr>::Get()) {
        auto* go = engine::GameObject::Create("AdMgr");
        engine::DontDestroyOnLoad(go);
        engine::InstanceSlot<AdMgr>::Set(go->AddComponent<AdMgr>());
    }
    return engine::InstanceSlot<AdMgr>::Get();
}

void AdMgr::ShowReward(std::function<void()> onSuccess)
{
    ++rewardRequests;
    pendingReward = std::move(onSuccess);
}

void AdMgr::CompleteReward()
{
    auto reward = std::move(pendingReward);
    pendingReward = nullptr;
    if (reward) reward();
}

void AdMgr::ShowNative(NativeType nativeType, bool hasEyeTip) { ++nativeRequests; }

} // namespace QZR::AdFrame
