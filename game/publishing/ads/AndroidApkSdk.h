#pragma once
// The back-end of the four application-package platforms: the only one that reaches an ad
// network. It hands every request to an Admanager, which sends it to the store channel's
// component.
#include "engine/core/Ref.h"
#include "game/publishing/ads/AdSdk.h"

namespace QZR::AdFrame {

class Admanager;

class AndroidApkSdk : public AdSdk {
    ENGINE_COMPONENT(AndroidApkSdk)
public:
    engine::Ref<Admanager> androidApkMono;
    // The forwarder, added to this object on first use.
    Admanager* AndroidApkMono();

    void OnInit(const AdParamScriptObject& asset) override;
    void ShowBannerAd() override;
    void ShowNativeAd(NativeType kind) override;
    bool Reward(long serial) override;
};

} // namespace QZR::AdFrame
