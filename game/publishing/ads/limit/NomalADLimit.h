#pragma once
// The ordinary policy: no ads before the release moment, in office hours on working days, or in
// the listed places.
#include "game/publishing/ads/limit/AdLimit.h"

namespace QZR::AdFrame {

class NomalADLimit : public AdLimit {
    ENGINE_COMPONENT(NomalADLimit)
public:
    void Configure(const AdLimitPara& para, std::string_view recordJson) override;
    bool CanShowBanner() override { return NormalBannerRule(); }
    bool CanShowOtherNative() override { return NormalBannerRule(); }
    bool CanShowTreasure() override { return NormalTreasureRule(); }
};

} // namespace QZR::AdFrame
