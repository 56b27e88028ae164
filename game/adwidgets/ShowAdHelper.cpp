/*
 * Maps one configured moment to one configured ad. Waking subscribes to the button or toggle that
 * whenShow names, enabling and disabling test whenShow themselves, and all these paths end in
 * ShowAd, which picks the ad by adType.
 */
#include "game/adwidgets/ShowAdHelper.h"

#include "game/adwidgets/TreasureWnd.h"
#include "game/publishing/ads/AdMgr.h"

void ShowAdHelper::Reflect(engine::Fields& f)
{
    f("adType", adType);
    f("whenShow", whenShow);
}

void ShowAdHelper::Awake()
{
    adButton = GetComponent<engine::Button>();
    adToggle = GetComponent<engine::Toggle>();
    // The subscription is chosen once: setting whenShow to OnButtonClick after this point adds no
    // listener.
    if (adButton && whenShow == WhenShow::OnButtonClick) adButton->onClick.Add(this, &ShowAdHelper::OnAdButtonClick);
    if (adToggle && whenShow == WhenShow::OnToggleChangeOn)
        adToggle->onValueChanged.Add(this, &ShowAdHelper::OnAdToggleValueChanged);
}

void ShowAdHelper::OnEnable()
{
    if (whenShow == WhenShow::OnActivate) ShowAd();
}

void ShowAdHelper::OnDisable()
{
    if (whenShow == WhenShow::OnDeactivate) ShowAd();
}

void ShowAdHelper::OnAdButtonClick()
{
    if (whenShow == WhenShow::OnButtonClick) ShowAd();
}

void ShowAdHelper::OnAdToggleValueChanged(bool isOn)
{
    // Switching off also raises this event, so only the change to on shows an ad.
    if (isOn) ShowAd();
}

void ShowAdHelper::ShowAd()
{
    switch (adType) {
    case AdType::Banner: AdMgr::Instance()->ShowBanner(); break;
    case AdType::Native: AdMgr::Instance()->ShowNative(NativeType::Other, false); break;
    case AdType::Reward: AdMgr::Instance()->ShowReward({"adHelper", {}}); break;
    case AdType::Treasure: TreasureWnd::Open(); break;
    case AdType::None: break;
    }
}
