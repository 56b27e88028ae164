/*
 * Builds the message without showing it; the offer moves into the confirm action, which does
 * nothing if there is no ad manager when it runs.
 */
#include "game/prompts/RewardedOffer.h"

#include "game/publishing/ads/AdMgr.h"

HUDMessage RewardedOffer(std::string content, QZR::AdFrame::VideoOffer offer)
{
    HUDMessage m;
    m.Title = "提示";
    m.Content = std::move(content);
    m.BtnShow = true;
    m.CloseBtnEnable = false;
    m.CloseEnable = true;
    m.CancelText = "返回";
    m.ConfirmText = "观看";
    m.ConfirmAction = [offer = std::move(offer)] {
        if (auto ads = AdMgr::Instance()) ads->ShowReward(offer);
    };
    m.CancelAction = [] {};
    return m;
}
