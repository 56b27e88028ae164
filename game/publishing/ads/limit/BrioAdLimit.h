#pragma once
// Remote switch at the data centre: banners and native ads above 1, the treasure offer above 0.
#include "game/publishing/ads/limit/SwitchAdLimit.h"

namespace QZR::AdFrame {

class BrioAdLimit : public SwitchAdLimit {
    ENGINE_COMPONENT(BrioAdLimit)
public:
    static inline int32_t getGGType = 0;
    static inline int32_t GD = 0;
    static inline std::string VDM_PKG;
    static inline std::string Changle;

    bool CanShowBanner() override { return BannerAbove(1); }
    bool CanShowOtherNative() override { return NativeAbove(1); }
    bool CanShowTreasure() override { return TreasureAbove(0); }

protected:
    Values Statics() override { return {getGGType, GD, VDM_PKG, Changle}; }
    std::string SwitchAddress() override { return DataCentreAddress(); }
};

} // namespace QZR::AdFrame
