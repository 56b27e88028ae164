/*
 * Makes the ad widgets known to the engine in two steps: each component type goes to TypeRegistry
 * so that content can hold it, then the methods that scene controls may call go to ActionRegistry
 * under a string. The two are independent: a widget that hooks its own Button in Awake, as
 * BannerAdBtn does, needs no action entry. RegisterGameTypes calls this after the publishing
 * framework and the prompts, on which these widgets are built.
 */
#include "game/adwidgets/AdWidgetTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "game/adwidgets/BannerAdBtn.h"
#include "game/adwidgets/HUDShowBtn.h"
#include "game/adwidgets/LimitObject.h"
#include "game/adwidgets/LogOffBtn.h"
#include "game/adwidgets/LoopBannerBtn.h"
#include "game/adwidgets/LoopBannerCancel.h"
#include "game/adwidgets/LoopBannerOnActivate.h"
#include "game/adwidgets/LoopBannerStarter.h"
#include "game/adwidgets/LoopNativeCancel.h"
#include "game/adwidgets/LoopNativeOnActivate.h"
#include "game/adwidgets/LoopNativeStarter.h"
#include "game/adwidgets/MoreBtn.h"
#include "game/adwidgets/NativeAdBtn.h"
#include "game/adwidgets/NativeAdToggle.h"
#include "game/adwidgets/NativeOnActivate.h"
#include "game/adwidgets/PrivacyBtn.h"
#include "game/adwidgets/RewardAdBtn.h"
#include "game/adwidgets/ShowAdHelper.h"
#include "game/adwidgets/TreasureBtn.h"
#include "game/adwidgets/TreasureWnd.h"

using engine::ActionRegistry;
using engine::TypeRegistry;

void RegisterAdWidgetTypes()
{
    TypeRegistry::RegisterComponent<ShowAdHelper>();
    TypeRegistry::RegisterComponent<BannerAdBtn>();
    TypeRegistry::RegisterComponent<NativeAdBtn>();
    TypeRegistry::RegisterComponent<NativeAdToggle>();
    TypeRegistry::RegisterComponent<NativeOnActivate>();
    TypeRegistry::RegisterComponent<RewardAdBtn>();
    TypeRegistry::RegisterComponent<TreasureBtn>();
    // The banner loop widgets differ in their trigger (a press, Awake or OnEnable) but ask the
    // same AdMgr whether a loop runs, so several of them in one scene do not stack loops.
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
    // What the scenes' controls call.
    ActionRegistry::Register("ShowAd", &ShowAdHelper::ShowAd);
    ActionRegistry::Register("Close", &TreasureWnd::Close);
    // LogOffBtn also adds this method to its own Button in Awake, so that button needs no authored
    // call.
    ActionRegistry::Register("BtnOnClick", &LogOffBtn::BtnOnClick);
    ActionRegistry::Register("MoreGameBtnOnClick", &MoreBtn::MoreGameBtnOnClick);
    ActionRegistry::Register("OnClick", &PrivacyBtn::OnClick);
}
