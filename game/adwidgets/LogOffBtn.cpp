#include "game/adwidgets/LogOffBtn.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/prompts/HUDMgr.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/entry/PlatformMessage.h"
#include "game/publishing/entry/QuitGame.h"

using QZR::PlatformMessage;

void LogOffBtn::Awake()
{
    auto platform = AdMgr::Instance()->Platform;
    bool shown = PlatformMessage::mChannel == PlatformMessage::PLATFORM_HUAWEI || platform == QZR::AdFrame::Platform::HuaweiApk ||
                 platform == QZR::AdFrame::Platform::HuaweiRpk;
    gameObject()->SetActive(shown);
    if (auto* b = GetComponent<engine::Button>()) b->onClick.Add(this, &LogOffBtn::BtnOnClick);
}

void LogOffBtn::BtnOnClick()
{
    HUDMessage m("是否注销", "注销后将退出游戏并清除游戏内的所有数据\n是否注销?");
    m.ConfirmText = "注销";
    m.BtnShow = true;
    m.ConfirmAction = [] {
        engine::PlayerPrefs::DeleteAll();
        // Committed and closed before the quit: what the rest of this frame and the tear-down
        // would store (the energy's refill, the play time) stays in memory and the store stays empty.
        engine::PlayerPrefs::Close();
        QZR::QuitGame::Quit();
    };
    HUDMgr::ShowHUD(m);
}
