#pragma once
// Data-centre switch mixed with the ordinary rules: banners and native ads by the ordinary
// rules, the treasure offer above 1.
#include "game/publishing/ads/limit/SwitchAdLimit.h"

namespace QZR::AdFrame {

class BrioVivoRpkADLimit : public SwitchPolicy<BrioVivoRpkADLimit, 0> {
    ENGINE_COMPONENT(BrioVivoRpkADLimit)
public:
    bool CanShowBanner() override { return NormalBannerRule(); }
    bool CanShowOtherNative() override { return NormalBannerRule(); }
    bool CanShowTreasure() override { return TreasureAbove(1); }

protected:
    std::string SwitchAddress() override { return DataCentreAddress(); }
};

} // namespace QZR::AdFrame
