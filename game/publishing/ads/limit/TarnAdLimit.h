#pragma once
// Remote switch at the switch service: banners and native ads above 1, the treasure offer above 2.
#include "game/publishing/ads/limit/SwitchAdLimit.h"

namespace QZR::AdFrame {

class TarnAdLimit : public SwitchPolicy<TarnAdLimit, 1> {
    ENGINE_COMPONENT(TarnAdLimit)
public:
    bool CanShowBanner() override { return BannerAbove(1); }
    bool CanShowOtherNative() override { return NativeAbove(1); }
    bool CanShowTreasure() override { return TreasureAbove(2); }

protected:
    std::string SwitchAddress() override { return TarnAddress(); }
};

} // namespace QZR::AdFrame
