/*
 * Settles visibility once, as the component wakes, and turns each press into a "more" event for
 * the OPPO component. Without that component a press only logs a warning.
 */
#include "game/adwidgets/MoreBtn.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/PlatformMessage.h"

using QZR::PlatformMessage;

void MoreBtn::Awake()
{
    // Either sign of OPPO is enough: the message channel or the ad platform.
    bool shown = PlatformMessage::mChannel == PlatformMessage::PLATFORM_OPPO ||
                 AdMgr::Instance()->Platform == QZR::AdFrame::Platform::OppoApk;
    gameObject()->SetActive(shown);
    // Wired even when hidden, so a later activation finds a working button.
    if (auto* b = GetComponent<engine::Button>()) b->onClick.Add(this, &MoreBtn::MoreGameBtnOnClick);
}

void MoreBtn::MoreGameBtnOnClick()
{
    if (auto oppo = QZR::GameEntry::OPPOSDK()) oppo->OPPOCommon(QZR::OPPOSDKComponent::EVENT_MORE, "");
    else engine::Debug::LogWarning("MoreBtn: no OPPO channel component, the more-games page was not asked for");
}
