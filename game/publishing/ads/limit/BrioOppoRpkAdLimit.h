#pragma once
// Data-centre switch mixed with the ordinary rules: banners by the ordinary rules, native ads
// above 1, the treasure offer by the ordinary rules with the banners' release moment.
#include "game/publishing/ads/limit/SwitchAdLimit.h"

namespace QZR::AdFrame {

class BrioOppoRpkAdLimit : public SwitchAdLimit {
    ENGINE_COMPONENT(BrioOppoRpkAdLimit)
public:
    static inline int32_t getGGType = 0;
    static inline int32_t GD = 0;
    static inline std::string VDM_PKG;
    static inline std::string Changle;

    bool CanShowBanner() override { return NormalBannerRule(); }
    bool CanShowOtherNative() override { return NativeAbove(1); }
    bool CanShowTreasure() override
    {
        return HasTreasure && !IsLimitTime() && !IsWorkingTime() && !IsLimitLocation();
    }

protected:
    Values Statics() override { return {getGGType, GD, VDM_PKG, Changle}; }
    std::string SwitchAddress() override { return DataCentreAddress(); }
};

} // namespace QZR::AdFrame
