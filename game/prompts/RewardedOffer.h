#pragma once
// The standard rewarded-video offer: title "提示", the offer as content, "观看" and "返回", a close
// button that shows but cannot be pressed. Confirming asks the ad manager for a video for
// `offer`, whose reward is paid only when the video was watched to the end. Cancelling does nothing.
#include "game/prompts/HUDMessage.h"
#include "game/publishing/ads/Reward.h"

#include <string>

HUDMessage RewardedOffer(std::string content, QZR::AdFrame::VideoOffer offer);
