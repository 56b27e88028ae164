#pragma once
// The back-end of the OPPO quick-game platform: its ad service is not reached from this build, so every
// request is only logged (and a video request tells the player that no video is available).
#include "game/publishing/ads/AdSdk.h"

namespace QZR::AdFrame {

class OppoRpkSDK : public AdSdk {
    ENGINE_COMPONENT(OppoRpkSDK)
};

} // namespace QZR::AdFrame
