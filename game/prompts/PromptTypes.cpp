#include "game/prompts/PromptTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "game/prompts/BannerAdBtn.h"
#include "game/prompts/HUDShowBtn.h"
#include "game/prompts/HUDWnd.h"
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
#include "game/prompts/Toast.h"
#include "game/prompts/TreasureBtn.h"
#include "game/prompts/TreasureWnd.h"
#include "game/publishing/ads/Notices.h"

using engine::ActionRegistry;
using engine::TypeRegistry;

void RegisterPromptTypes()
{
    TypeRegistry::RegisterComponent<HUDWnd>();
    TypeRegistry::RegisterComponent<Toast>();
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
    // What the scenes' controls call.
    ActionRegistry::Register("CloseWnd", &HUDWnd::CloseWnd);
    ActionRegistry::Register("ShowAd", &ShowAdHelper::ShowAd);
    ActionRegistry::Register("Close", &TreasureWnd::Close);
    ActionRegistry::Register("BtnOnClick", &LogOffBtn::BtnOnClick);
    ActionRegistry::Register("MoreGameBtnOnClick", &MoreBtn::MoreGameBtnOnClick);
    ActionRegistry::Register("OnClick", &PrivacyBtn::OnClick);
    // The ad framework's notices are the game's toasts.
    QZR::AdFrame::Notices::SetShower([](const std::string& text) { Toast::showToast(text, ToastLength::LENGTH_SHORT); });
}
