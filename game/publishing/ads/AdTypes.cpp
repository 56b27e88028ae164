#include "game/publishing/ads/AdTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "game/prompts/BannerAdBtn.h"
#include "game/prompts/HUDShowBtn.h"
#include "game/prompts/LimitObject.h"
#include "game/prompts/LogOffBtn.h"
#include "game/prompts/LoopBannerBtn.h"
#include "game/prompts/LoopBannerCancel.h"
#include "game/prompts/LoopBannerOnActivate.h"
#include "game/prompts/LoopBannerStarter.h"
#include "game/prompts/LoopNativeCancel.h"
#include "game/prompts/LoopNativeOnActivate.h"
#include "game/prompts/LoopNativeStarter.h"
#include "game/prompts/MoreBtn.h"
#include "game/prompts/NativeAdBtn.h"
#include "game/prompts/NativeAdToggle.h"
#include "game/prompts/NativeOnActivate.h"
#include "game/prompts/PrivacyBtn.h"
#include "game/prompts/RewardAdBtn.h"
#include "game/prompts/ShowAdHelper.h"
#include "game/prompts/TreasureBtn.h"
#include "game/prompts/TreasureWnd.h"
#include "game/publishing/ads/limit/AdLimit.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdSdk.h"
#include "game/publishing/ads/Admanager.h"
#include "game/publishing/ads/AndroidApkSdk.h"
#include "game/publishing/ads/HonorRpkSDK.h"
#include "game/publishing/ads/HuaweiRpkSDK.h"
#include "game/publishing/ads/KwaiSDK.h"
#include "game/publishing/ads/limit/BrioAdLimit.h"
#include "game/publishing/ads/limit/BrioOppoRpkAdLimit.h"
#include "game/publishing/ads/limit/BrioVivoRpkADLimit.h"
#include "game/publishing/ads/limit/NomalADLimit.h"
#include "game/publishing/ads/limit/QuillAdLimit.h"
#include "game/publishing/ads/limit/TarnAdLimit.h"
#include "game/publishing/report/GameBehaviorMgr.h"
#include "game/publishing/ads/OppoRpkSDK.h"
#include "game/publishing/ads/limit/SelectedDatesScriptObject.h"
#include "game/publishing/ads/VivoRpkSDK.h"
#include "game/publishing/ads/XiaomiRpkSDK.h"

using engine::TypeRegistry;
using namespace QZR::AdFrame;

void RegisterAdTypes()
{
    TypeRegistry::RegisterComponent<AdMgr>("AdMgr");
    TypeRegistry::RegisterComponent<AdLimit>("AdLimit");
    TypeRegistry::RegisterComponent<NomalADLimit>("NomalADLimit");
    TypeRegistry::RegisterComponent<TarnAdLimit>("TarnAdLimit");
    TypeRegistry::RegisterComponent<QuillAdLimit>("QuillAdLimit");
    TypeRegistry::RegisterComponent<BrioAdLimit>("BrioAdLimit");
    TypeRegistry::RegisterComponent<BrioOppoRpkAdLimit>("BrioOppoRpkAdLimit");
    TypeRegistry::RegisterComponent<BrioVivoRpkADLimit>("BrioVivoRpkADLimit");
    TypeRegistry::RegisterComponent<QZR::GameBehaviorMgr>("GameBehaviorMgr");
    TypeRegistry::RegisterComponent<AdSdk>("AdSdk");
    TypeRegistry::RegisterComponent<AndroidApkSdk>("AndroidApkSdk");
    TypeRegistry::RegisterComponent<Admanager>("Admanager");
    TypeRegistry::RegisterComponent<HonorRpkSDK>("HonorRpkSDK");
    TypeRegistry::RegisterComponent<HuaweiRpkSDK>("HuaweiRpkSDK");
    TypeRegistry::RegisterComponent<KwaiSDK>("KwaiSDK");
    TypeRegistry::RegisterComponent<OppoRpkSDK>("OppoRpkSDK");
    TypeRegistry::RegisterComponent<VivoRpkSDK>("VivoRpkSDK");
    TypeRegistry::RegisterComponent<XiaomiRpkSDK>("XiaomiRpkSDK");
    TypeRegistry::RegisterDataAsset<SelectedDatesScriptObject>("SelectedDatesScriptObject");

    // The ad widgets scene designers place.
    TypeRegistry::RegisterComponent<ShowAdHelper>("ShowAdHelper");
    TypeRegistry::RegisterComponent<BannerAdBtn>("BannerAdBtn");
    TypeRegistry::RegisterComponent<NativeAdBtn>("NativeAdBtn");
    TypeRegistry::RegisterComponent<NativeAdToggle>("NativeAdToggle");
    TypeRegistry::RegisterComponent<NativeOnActivate>("NativeOnActivate");
    TypeRegistry::RegisterComponent<RewardAdBtn>("RewardAdBtn");
    TypeRegistry::RegisterComponent<TreasureBtn>("TreasureBtn");
    TypeRegistry::RegisterComponent<LoopBannerBtn>("LoopBannerBtn");
    TypeRegistry::RegisterComponent<LoopBannerStarter>("LoopBannerStarter");
    TypeRegistry::RegisterComponent<LoopBannerCancel>("LoopBannerCancel");
    TypeRegistry::RegisterComponent<LoopNativeStarter>("LoopNativeStarter");
    TypeRegistry::RegisterComponent<LoopNativeCancel>("LoopNativeCancel");
    TypeRegistry::RegisterComponent<LoopBannerOnActivate>("LoopBannerOnActivate");
    TypeRegistry::RegisterComponent<LoopNativeOnActivate>("LoopNativeOnActivate");
    TypeRegistry::RegisterComponent<HUDShowBtn>("HUDShowBtn");
    TypeRegistry::RegisterComponent<LimitObject>("LimitObject");
    TypeRegistry::RegisterComponent<TreasureWnd>("TreasureWnd");
    TypeRegistry::RegisterComponent<LogOffBtn>("LogOffBtn");
    TypeRegistry::RegisterComponent<MoreBtn>("MoreBtn");
    TypeRegistry::RegisterComponent<PrivacyBtn>("PrivacyBtn");
    engine::ActionRegistry::Register("ShowAdHelper", "ShowAd", &ShowAdHelper::ShowAd);
    engine::ActionRegistry::Register("TreasureWnd", "Close", &TreasureWnd::Close);
    engine::ActionRegistry::Register("LogOffBtn", "BtnOnClick", &LogOffBtn::BtnOnClick);
    engine::ActionRegistry::Register("MoreBtn", "MoreGameBtnOnClick", &MoreBtn::MoreGameBtnOnClick);
    engine::ActionRegistry::Register("PrivacyBtn", "OnClick", &PrivacyBtn::OnClick);
}
