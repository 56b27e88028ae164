#pragma once
// Remote switch at the switch service: everything above 0.
#include "game/publishing/ads/limit/SwitchAdLimit.h"

namespace QZR::AdFrame {

class QuillAdLimit : public SwitchPolicy<QuillAdLimit, 0> {
    ENGINE_COMPONENT(QuillAdLimit)
public:
    bool CanShowBanner() override { return BannerAbove(0); }
    bool CanShowOtherNative() override { return NativeAbove(0); }
    bool CanShowTreasure() override { return TreasureAbove(0); }

protected:
    std::string SwitchAddress() override { return TarnAddress(); }
};

} // namespace QZR::AdFrame
