#include "game/publishing/ads/AdMgr.h"

#include "engine/core/Statics.h"
#include "engine/core/World.h"

namespace QZR::AdFrame {

namespace {
engine::Ref<AdMgr> g_instance;
engine::StaticReset g_reset([] { g_instance.Reset(); });
} // namespace

engine::Ref<AdMgr> AdMgr::Instance()
{
    if (!g_instance) {
        auto* go = engine::GameObject::Create("AdMgr");
        engine::DontDestroyOnLoad(go);
        g_instance = go->AddComponent<AdMgr>();
    }
    return g_instance;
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

void AdMgr::ShowNative(NativeType nativeType, bool hasEyeTip) {}

} // namespace QZR::AdFrame
