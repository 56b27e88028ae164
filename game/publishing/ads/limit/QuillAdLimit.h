#pragma once
// Remote switch at the switch service: everything above 0.
#include "game/publishing/ads/limit/SwitchAdLimit.h"

namespace QZR::AdFrame {

class QuillAdLimit : public SwitchAdLimit {
    ENGINE_COMPONENT(QuillAdLimit)
public:
    static inline int32_t getGGType = 0;
    static inline int32_t GD = 0;
    static inline std::string VDM_PKG;
    static inline std::string Changle;

    bool CanShowBanner() override { return BannerAbove(0); }
    bool CanShowOtherNative() override { return NativeAbove(0); }
    bool CanShowTreasure() override { return TreasureAbove(0); }

protected:
    Values Statics() override { return {getGGType, GD, VDM_PKG, Changle}; }
    std::string SwitchAddress() override { return TarnAddress(); }
};

} // namespace QZR::AdFrame
