#pragma once
// Data-centre switch mixed with the ordinary rules: banners and native ads by the ordinary
// rules, the treasure offer above 1.
#include "game/publishing/ads/limit/SwitchAdLimit.h"

namespace QZR::AdFrame {

class BrioVivoRpkADLimit : public SwitchAdLimit {
    ENGINE_COMPONENT(BrioVivoRpkADLimit)
public:
    static inline int32_t getGGType = 0;
    static inline int32_t GD = 0;
    static inline std::string VDM_PKG;
    static inline std::string Changle;

    bool CanShowBanner() override { return NormalBannerRule(); }
    bool CanShowOtherNative() override { return NormalBannerRule(); }
    bool CanShowTreasure() override { return TreasureAbove(1); }

protected:
    Values Statics() override { return {getGGType, GD, VDM_PKG, Changle}; }
    std::string SwitchAddress() override { return DataCentreAddress(); }
};

} // namespace QZR::AdFrame
