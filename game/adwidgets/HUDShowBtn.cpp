/*
 * Awake prepares one prompt message and its callbacks, and each press shows that same message.
 * Confirming requests a video and remembers its serial, which is later matched against the
 * manager's paid reports to run rewardEvent.
 */
#include "game/adwidgets/HUDShowBtn.h"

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
    // The callback may run after the button is gone, so it holds a Ref and tests it first.
    engine::Ref<HUDShowBtn> self = this;
    message.ConfirmAction = [self] {
        if (!self) return;
        auto ads = AdMgr::Instance();
        if (ads && (!self->rewardEvent.empty() || !self->rewardKind.empty())) {
            // One subscription serves every later press; a second would run rewardEvent twice for
            // one video.
            if (!self->listening) {
                self->listening = true;
                HUDShowBtn* button = self.Get();
                ads->OnRewardPaid.AddLambda<HUDShowBtn>(button, [button](const QZR::AdFrame::VideoRequest& r) {
                    // Reports for other requests arrive here too: with requested at 8, a report
                    // for serial 7 runs nothing.
                    if (r.serial == button->requested) engine::ActionRegistry::Run(button->rewardEvent, button);
                });
            }
            self->requested = ads->ShowReward({"unlockRole", {self->rewardKind, self->rewardAmount}});
        }
        if (self->hudwnd) self->hudwnd->CloseWnd();
    };
    // The cancel button has closed the prompt already.
    message.CancelAction = [] { engine::Debug::Log("取消观看视频"); };
    btn->onClick.Add(this, &HUDShowBtn::OnPress);
}

void HUDShowBtn::OnPress() { hudwnd = HUDMgr::ShowHUD(message); }
