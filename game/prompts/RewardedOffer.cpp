/*
 * Fills a prompt message whose confirm action passes the caller's callback to AdMgr; the message
 * is returned, and the caller has to show it.
 */
#include "game/prompts/RewardedOffer.h"

#include "game/level/DataManager.h"
#include "game/publishing/ads/AdMgr.h"

HUDMessage RewardedOffer(std::string content, std::function<void()> onSuccess)
{
    HUDMessage m;
    m.Title = "提示";
    m.Content = std::move(content);
    m.BtnShow = true;
    m.CloseBtnEnable = false;
    m.CloseEnable = true;
    m.CancelText = "返回";
    m.ConfirmText = "观看";
    // ShowReward gets a copy of onSuccess, because the captured one is const; the message can be
    // confirmed again.
    m.ConfirmAction = [onSuccess = std::move(onSuccess)] { AdMgr::Instance()->ShowReward(onSuccess); };
    m.CancelAction = [] {};
    return m;
}

HUDMessage CoinOffer()
{
    return RewardedOffer("是否观看广告获取500个金币？", [] {
        if (auto store = DataManager::Instance()) store->AddCoin(500);
    });
}
