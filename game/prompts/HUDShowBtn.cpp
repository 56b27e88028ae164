/*
 * Builds one prompt message when the button object wakes and shows it again at each press.
 * Confirming asks AdMgr for a rewarded video, whose success callback runs rewardEvent, and then
 * closes the window kept in hudwnd.
 */
#include "game/prompts/HUDShowBtn.h"

#include "engine/core/Debug.h"
#include "game/prompts/HUDMgr.h"
#include "game/publishing/ads/AdMgr.h"

void HUDShowBtn::Awake()
{
    btn = GetComponent<engine::Button>();
    if (!btn) return;
    message.Title = "提示";
    message.Content = "要观看视频解锁角色吗";
    message.ConfirmText = "观看";
    message.CancelText = "取消";
    message.BtnShow = true;
    message.CloseBtnEnable = false;
    message.CloseEnable = true;
    message.Scale = ::Scale::Middle;
    engine::Ref<HUDShowBtn> self = this;
    // HUDWnd's confirm handler runs this action without closing the window, so the action closes
    // hudwnd itself. The callbacks test their Ref, since the button can be gone when the video
    // ends.
    message.ConfirmAction = [self] {
        if (!self) return;
        if (!self->rewardEvent.empty())
            AdMgr::Instance()->ShowReward([self] {
                if (self) engine::ActionRegistry::Run(self->rewardEvent, self.Get());
                else engine::Debug::LogWarning("HUDShowBtn: the button is gone, its reward was not given");
            });
        if (self->hudwnd) self->hudwnd->CloseWnd();
    };
    // The cancel button has closed the prompt already.
    message.CancelAction = [] { engine::Debug::Log("取消观看视频"); };
    btn->onClick.Add(this, &HUDShowBtn::OnPress);
}

void HUDShowBtn::OnPress() { hudwnd = HUDMgr::ShowHUD(message); }
