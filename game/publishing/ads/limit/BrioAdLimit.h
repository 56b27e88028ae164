#pragma once
// Remote switch at the data centre: banners and native ads above 1, the treasure offer above 0.
#include "game/publishing/ads/limit/SwitchAdLimit.h"

namespace QZR::AdFrame {

class BrioAdLimit : public SwitchPolicy<BrioAdLimit, 0> {
    ENGINE_COMPONENT(BrioAdLimit)
public:
    bool CanShowBanner() override { return BannerAbove(1); }
    bool CanShowOtherNative() override { return NativeAbove(1); }
    bool CanShowTreasure() override { return TreasureAbove(0); }

protected:
    std::string SwitchAddress() override { return DataCentreAddress(); }
};

} // namespace QZR::AdFrame
