/*
 * Holds the slot identifiers of the active record and answers ad requests with log lines, as the
 * fallback for back-ends that override nothing. OnInit must run first, since the requests read the
 * identifiers it copies.
 */
#include "game/publishing/ads/AdSdk.h"

#include "engine/content/Fields.h"
#include "engine/core/Debug.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/ads/Notices.h"

namespace QZR::AdFrame {

void AdSdk::OnInit(const AdParamScriptObject& asset)
{
    adParam = asset.GetAdParam();
    appID = adParam.appID;
    BannerID = adParam.BannerId;
    OtherNativeID = adParam.OtherNativeId;
    PauseNativeID = adParam.PauseNativeId;
    ResultNativeID = adParam.ResultNativeId;
    RewardVideoID = adParam.RewardVideoId;
    InsertId = adParam.InsertId;
    // Comes last, so an override already finds the identifiers filled in.
    CreateVideoAD();
}

bool AdSdk::Reward(long)
{
    engine::Debug::Log("请求调用激励视频 - 当前RewardVideoID===" + RewardVideoID);
    // The false below makes the manager withdraw the request.
    NoVideo();
    return false;
}

namespace {
// Constant-initialised, so a listener registered by another file's static initialiser is not
// overwritten.
void (*noVideoListener)() = nullptr;
} // namespace

void AdSdk::SetNoVideoListener(void (*listener)()) { noVideoListener = listener; }

void AdSdk::NoVideo()
{
    Notices::Show(NO_VIDEO_TEXT);
    if (noVideoListener) noVideoListener();
}

void AdSdk::ShowBannerAd()
{
    curBannerId = BannerID;
    engine::Debug::Log("请求调用Banner - 当前BannerID===" + BannerID);
}

void AdSdk::ShowNativeAd(NativeType kind)
{
    // A kind other than Result or Pause uses the Other slot.
    curNativeId = kind == NativeType::Result ? ResultNativeID : kind == NativeType::Pause ? PauseNativeID : OtherNativeID;
    const char* name = engine::EnumNamesOf<NativeType>().NameOf(int(kind));
    engine::Debug::Log(std::string("请求调用") + (name ? name : std::to_string(int(kind)).c_str()) + "原生 - 当前NativeID===" +
                       curNativeId);
}

void AdSdk::ShowInsertAD() { engine::Debug::Log("请求调用插屏"); }

} // namespace QZR::AdFrame
