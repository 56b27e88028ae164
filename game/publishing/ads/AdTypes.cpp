/*
 * Fills two engine registries in one pass: TypeRegistry receives the component and data asset
 * types, ActionRegistry the widget methods that are entered under a pair of strings. The manager,
 * the limit policies, the back-ends and their request forwarder come first, then the widgets, then
 * the actions. Nothing is created here and no state is kept. The pass has to run before content
 * that uses these types is loaded.
 */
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
    TypeRegistry::RegisterComponent<AdMgr>();
    // Each call enters exactly the class in its angle brackets, so the entry of a base does not
    // cover the classes derived from it. A new policy or back-end needs its own line here and its
    // include above.
    TypeRegistry::RegisterComponent<AdLimit>();
    TypeRegistry::RegisterComponent<NomalADLimit>();
    TypeRegistry::RegisterComponent<TarnAdLimit>();
    TypeRegistry::RegisterComponent<QuillAdLimit>();
    TypeRegistry::RegisterComponent<BrioAdLimit>();
    TypeRegistry::RegisterComponent<BrioOppoRpkAdLimit>();
    TypeRegistry::RegisterComponent<BrioVivoRpkADLimit>();
    // Qualified because this class sits in QZR itself, while the using-directive above opens
    // QZR::AdFrame.
    TypeRegistry::RegisterComponent<QZR::GameBehaviorMgr>();
    TypeRegistry::RegisterComponent<AdSdk>();
    TypeRegistry::RegisterComponent<AndroidApkSdk>();
    // Derives from engine::Component directly, not from AdSdk, so it is a separate component that
    // a back-end works with and not a back-end itself.
    TypeRegistry::RegisterComponent<Admanager>();
    TypeRegistry::RegisterComponent<HonorRpkSDK>();
    TypeRegistry::RegisterComponent<HuaweiRpkSDK>();
    TypeRegistry::RegisterComponent<KwaiSDK>();
    TypeRegistry::RegisterComponent<OppoRpkSDK>();
    TypeRegistry::RegisterComponent<VivoRpkSDK>();
    TypeRegistry::RegisterComponent<XiaomiRpkSDK>();
    // A data asset, not a component, hence the other registration call.
    TypeRegistry::RegisterDataAsset<SelectedDatesScriptObject>();

    // The ad widgets scene designers place.
    TypeRegistry::RegisterComponent<ShowAdHelper>();
    TypeRegistry::RegisterComponent<BannerAdBtn>();
    TypeRegistry::RegisterComponent<NativeAdBtn>();
    TypeRegistry::RegisterComponent<NativeAdToggle>();
    TypeRegistry::RegisterComponent<NativeOnActivate>();
    TypeRegistry::RegisterComponent<RewardAdBtn>();
    TypeRegistry::RegisterComponent<TreasureBtn>();
    TypeRegistry::RegisterComponent<LoopBannerBtn>();
    TypeRegistry::RegisterComponent<LoopBannerStarter>();
    TypeRegistry::RegisterComponent<LoopBannerCancel>();
    TypeRegistry::RegisterComponent<LoopNativeStarter>();
    TypeRegistry::RegisterComponent<LoopNativeCancel>();
    TypeRegistry::RegisterComponent<LoopBannerOnActivate>();
    TypeRegistry::RegisterComponent<LoopNativeOnActivate>();
    TypeRegistry::RegisterComponent<HUDShowBtn>();
    TypeRegistry::RegisterComponent<LimitObject>();
    TypeRegistry::RegisterComponent<TreasureWnd>();
    TypeRegistry::RegisterComponent<LogOffBtn>();
    TypeRegistry::RegisterComponent<MoreBtn>();
    TypeRegistry::RegisterComponent<PrivacyBtn>();
    // The two strings are the type name and the method name, and the compiler does not compare
    // them with the member pointer beside them. Renaming a method breaks the pointer at compile
    // time but leaves the string as it was, so change both together with the content that uses the
    // name.
    engine::ActionRegistry::Register("ShowAdHelper", "ShowAd", &ShowAdHelper::ShowAd);
    engine::ActionRegistry::Register("TreasureWnd", "Close", &TreasureWnd::Close);
    engine::ActionRegistry::Register("LogOffBtn", "BtnOnClick", &LogOffBtn::BtnOnClick);
    engine::ActionRegistry::Register("MoreBtn", "MoreGameBtnOnClick", &MoreBtn::MoreGameBtnOnClick);
    engine::ActionRegistry::Register("PrivacyBtn", "OnClick", &PrivacyBtn::OnClick);
}
