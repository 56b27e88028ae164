#pragma once
// The back-end of the HONOR quick-game platform: every request is only logged, and the
// interstitial request not even that.
#include "game/publishing/ads/AdSdk.h"

namespace QZR::AdFrame {

class HonorRpkSDK : public AdSdk {
    ENGINE_COMPONENT(HonorRpkSDK)
public:
    void ShowInsertAD() override {}
};

} // namespace QZR::AdFrame
