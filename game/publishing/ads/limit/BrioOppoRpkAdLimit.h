#pragma once
// Data-centre switch mixed with the ordinary rules: banners by the ordinary rules, native ads
// above 1, the treasure offer by the ordinary rules with the banners' release moment.
#include "game/publishing/ads/limit/SwitchAdLimit.h"

namespace QZR::AdFrame {

class BrioOppoRpkAdLimit : public SwitchPolicy<BrioOppoRpkAdLimit, 0> {
    ENGINE_COMPONENT(BrioOppoRpkAdLimit)
public:
    bool CanShowBanner() override { return NormalBannerRule(); }
    bool CanShowOtherNative() override { return NativeAbove(1); }
    bool CanShowTreasure() override
    {
        return HasTreasure && !IsLimitTime() && !IsWorkingTime() && !IsLimitLocation();
    }

protected:
    std::string SwitchAddress() override { return DataCentreAddress(); }
};

} // namespace QZR::AdFrame
