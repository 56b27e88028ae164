#pragma once
// Remote switch at the switch service: banners and native ads above 1, the treasure offer above 2.
#include "game/publishing/ads/limit/SwitchAdLimit.h"

namespace QZR::AdFrame {

class TarnAdLimit : public SwitchAdLimit {
    ENGINE_COMPONENT(TarnAdLimit)
public:
    static inline int32_t getGGType = 1;
    static inline int32_t GD = 0;
    static inline std::string VDM_PKG;
    static inline std::string Changle;

    bool CanShowBanner() override { return BannerAbove(1); }
    bool CanShowOtherNative() override { return NativeAbove(1); }
    bool CanShowTreasure() override { return TreasureAbove(2); }

protected:
    Values Statics() override { return {getGGType, GD, VDM_PKG, Changle}; }
    std::string SwitchAddress() override { return TarnAddress(); }
};

} // namespace QZR::AdFrame
