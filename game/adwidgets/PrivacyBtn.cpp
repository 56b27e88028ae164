/*
 * Wires the button on its own object to a platform message. Waking hides the object on one
 * platform; a press sends the code, or logs a warning when there is no CommonSDK.
 */
#include "game/adwidgets/PrivacyBtn.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/entry/GameEntry.h"

void PrivacyBtn::Awake()
{
    auto* button = GetComponent<engine::Button>();
    if (button && AdMgr::Instance()->Platform == QZR::AdFrame::Platform::VivoRpk) button->gameObject()->SetActive(false);
    // An object without a Button gets neither the hiding nor the listener.
    if (button) button->onClick.Add(this, &PrivacyBtn::OnClick);
}

void PrivacyBtn::OnClick()
{
    if (auto sdk = QZR::GameEntry::CommonSDK()) sdk->SendGameMessageToPlatform(MSG_SHOW_PRIVACY);
    else engine::Debug::LogWarning("PrivacyBtn: no CommonSDK, the privacy text was not asked for");
}
