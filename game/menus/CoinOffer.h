#pragma once
// The menu's rewarded-video offer of 500 coins, put up when a purchase cannot be paid.
#include "game/level/DataManager.h"
#include "game/prompts/HUDMessage.h"
#include "game/publishing/ads/AdMgr.h"

inline HUDMessage CoinOffer()
{
    HUDMessage m;
    m.Title = "提示";
    m.Content = "是否观看广告获取500个金币？";
    m.BtnShow = true;
    m.CloseBtnEnable = false;
    m.CloseEnable = true;
    m.CancelText = "返回";
    m.ConfirmText = "观看";
    m.ConfirmAction = [] {
        AdMgr::Instance()->ShowReward([] {
            if (auto store = DataManager::Instance()) store->AddCoin(500);
        });
    };
    m.CancelAction = [] {};
    return m;
}
