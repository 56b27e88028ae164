#pragma once
// A policy that lets every ad through: what each ADLimitType gets until the time, place and
// remote-switch policies exist.
#include "game/publishing/ads/AdLimit.h"

namespace QZR::AdFrame {

class OpenAdLimit : public AdLimit {
    ENGINE_COMPONENT(OpenAdLimit)
public:
    OpenAdLimit()
    {
        canShowBanner = true;
        canShowOtherNative = true;
        canShowTreasure = true;
    }
};

} // namespace QZR::AdFrame
