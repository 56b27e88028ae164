/*
 * Starts advertising once for the whole game and routes requests and reports through one live
 * manager. The slot holds that manager: OnInit fills it, then stops until StartAfterConsent sets
 * the consent flag and calls it again. A full start reads the active record, adds a back-end and a
 * policy, and sets hasInit last, so a start that broke off can be tried again. Show calls pass
 * NoBackEnd before they touch either part. Outcomes come back through function pointers registered
 * during static initialisation, which look the manager up in the slot.
 */
#include "game/publishing/ads/AdMgr.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/ads/AdSdk.h"
#include "game/publishing/ads/Admanager.h"
#include "game/publishing/ads/AndroidApkSdk.h"
#include "game/publishing/ads/Const.h"
#include "game/publishing/ads/HonorRpkSDK.h"
#include "game/publishing/ads/HuaweiRpkSDK.h"
#include "game/publishing/ads/KwaiSDK.h"
#include "game/publishing/ads/Notices.h"
#include "game/publishing/ads/OppoRpkSDK.h"
#include "game/publishing/ads/VivoRpkSDK.h"
#include "game/publishing/ads/XiaomiRpkSDK.h"
#include "game/publishing/ads/limit/AdLimit.h"
#include "game/publishing/ads/limit/BrioAdLimit.h"
#include "game/publishing/ads/limit/NomalADLimit.h"
#include "game/publishing/ads/limit/QuillAdLimit.h"
#include "game/publishing/ads/limit/SelectedDatesScriptObject.h"
#include "game/publishing/ads/limit/TarnAdLimit.h"
#include "game/publishing/bridge/ChannelSDKComponent.h"

#include <mutex>

namespace QZR::AdFrame {

namespace {

using Slot = engine::InstanceSlot<AdMgr>;

// The mutex is a function-local static, so it is built on the first call and is ready even if
// another static initialiser asks for the manager.
std::mutex& lockObj()
{
    static std::mutex m;
    return m;
}

// With the slot emptied, Existing returns nothing and the next Instance searches the world or
// builds a manager afresh.
engine::StaticReset resetAdMgr([] { Slot::Set(nullptr); });

// A back-end that has no video to play raises the manager's OnRewardError.
[[maybe_unused]] const bool noVideoHeard = (AdSdk::SetNoVideoListener(&AdMgr::InvokeOnRewardError), true);
// The application-package back-end's requests raise the manager's events.
[[maybe_unused]] const bool apkOutcomesHeard = (Admanager::SetOutcomes({&AdMgr::InvokeOnBannerShow, &AdMgr::InvokeOnBannerError,
                                                                       &AdMgr::InvokeOnNativeShow, &AdMgr::InvokeOnNativeError,
                                                                       &AdMgr::InvokeOnRewardShow}),
                                                true);
// The channels' video reports come to the manager's requests.
[[maybe_unused]] const bool videoReportsHeard =
    (ChannelSDKComponent::SetVideoReportListener(&AdMgr::TakeVideoReport), true);

std::string Tagged(const std::string& text) { return std::string(Const::ADFrameName) + " " + text; }

const char* NameOf(Platform p)
{
    const char* n = engine::EnumNamesOf<Platform>().NameOf(int(p));
    return n ? n : "?";
}

} // namespace

engine::Ref<AdMgr> AdMgr::Existing() { return Slot::Get(); }

engine::Ref<AdMgr> AdMgr::Instance()
{
    if (!Slot::Get()) {
        std::lock_guard lock(lockObj());
        // A manager already placed in a scene wins over a new one. It goes into the slot before
        // its OnInit runs below, which accepts it because the slot then holds that same object.
        if (AdMgr* found = engine::World::Get().FindObjectOfType<AdMgr>(true)) {
            Slot::Set(found);
        } else {
            // Adding the component runs its creation hook, which initialises it already.
            engine::GameObject* go = engine::GameObject::Create("AdMgr");
            engine::DontDestroyOnLoad(go);
            // Raised only around AddComponent, because Awake runs inside that call and copies the
            // flag to madeOnFirstUse. Without it OnInit would warn about missing parameters that
            // nobody could have authored.
            makingOnFirstUse = true;
            go->AddComponent<AdMgr>();
            makingOnFirstUse = false;
        }
    }
    engine::Ref<AdMgr> instance = Slot::Get();
    if (instance) {
        engine::DontDestroyOnLoad(instance->gameObject());
        // Runs on each call: it returns at once after a finished start and otherwise retries an
        // unfinished one.
        instance->OnInit();
    }
    return instance;
}

// On a fresh manager Instance runs OnInit before the flag is set, which only logs the wait; the
// second OnInit, after the flag, does the real start. If the start is already done, hasInit makes
// the repeat harmless.
void AdMgr::StartAfterConsent()
{
    engine::Ref<AdMgr> ads = Instance();
    if (!ads) return;
    ads->consentGiven = true;
    ads->OnInit();
}

void AdMgr::Raise(engine::Event<> AdMgr::*event)
{
    // With no manager the event is dropped; none is created just to hear it.
    if (engine::Ref<AdMgr> ads = Existing()) ((*ads).*event).Invoke();
}

void AdMgr::Reflect(engine::Fields& f)
{
    f("adParamSO", adParamSO);
    f("selectedDatesSO", selectedDatesSO);
}

void AdMgr::OnInit()
{
    if (hasInit) return;
    // A second manager, for example one from a newly loaded scene, removes its whole game object
    // and leaves the slot to the first. The test must come before the slot is written.
    if (Slot::Get() && Slot::Get().Get() != this) {
        engine::World::Get().Destroy(gameObject());
        return;
    }
    // Claimed before the consent test, so that Existing also finds a manager that is still
    // waiting.
    Slot::Set(this);
    if (!gameObject()->transform()->GetParent()) engine::DontDestroyOnLoad(gameObject());
    if (!consentGiven) {
        if (!waitingLogged) engine::Debug::Log(Tagged("waiting for the player's consent before the ads start"));
        waitingLogged = true;
        return;
    }

    if (!adParamSO) {
        if (madeOnFirstUse) engine::Debug::Log(Tagged("ad parameters from the built-in asset 广告参数SO"));
        else engine::Debug::LogWarning("广告参数为空，请检查ADSDK");
        adParamSO = engine::Resources::Load<AdParamScriptObject>(AdParamScriptObject::PATH);
        // adParamSO is still empty and hasInit false here, so the next OnInit tries the load
        // again.
        if (!adParamSO) {
            engine::Debug::LogError("广告参数SO没找到");
            return;
        }
    }
    if (!selectedDatesSO) selectedDatesSO = engine::Resources::Load<SelectedDatesScriptObject>(SelectedDatesScriptObject::PATH);
    // A broken asset (no record, the index outside them, an unknown platform) was logged by the
    // asset; nothing starts: no back-end, no policy, no stored key.
    const AdParam* record = adParamSO->ActiveParam();
    if (!record) return;
    const AdParam& p = *record;
    engine::Debug::Log("获取广告参数，当前广告参数为：" + p.projectName + "，当前平台为：" + NameOf(p.platform));
    Platform = p.platform;
    ADLimitType = p.ADLimitType;

    curSDK = AddSdkFor(Platform, gameObject());
    // A missing back-end does not stop the start: the policy is still made and hasInit still set,
    // so CanShowTreasure can answer while the show calls end at NoBackEnd.
    if (!curSDK) engine::Debug::LogError(Tagged("no ad back-end for platform " + std::to_string(int(Platform)) + ": no ads"));
    // The platform needs no privacy window of its own; recorded only now that the player agreed.
    if (Platform == Platform::VivoRpk) engine::PlayerPrefs::SetInt("PrivacyWnd", 2);
    if (!curLimit) curLimit = AddLimitFor(ADLimitType, gameObject());

    // The back-end takes its record through GetAdParam, which returns the one ActiveParam accepted
    // above.
    if (curSDK) curSDK->OnInit(*adParamSO);
    curLimit->OnInit(adParamSO, selectedDatesSO);
    engine::Debug::Log(Tagged(std::string("ad limit: ") + curLimit->TypeName()));
    hasInit = true;
}

AdSdk* AdMgr::AddSdkFor(AdFrame::Platform platform, engine::GameObject* go)
{
    // Without a default case, a value outside the table falls through to null. HuaweiRpkTest
    // shares the Huawei back-end; ShowNative tells the two apart by Platform.
    switch (platform) {
    case Platform::VivoRpk: return go->AddComponent<VivoRpkSDK>();
    case Platform::OppoRpk: return go->AddComponent<OppoRpkSDK>();
    case Platform::HuaweiRpk:
    case Platform::HuaweiRpkTest: return go->AddComponent<HuaweiRpkSDK>();
    case Platform::XiaomiRpk: return go->AddComponent<XiaomiRpkSDK>();
    case Platform::Kuaishou: return go->AddComponent<KwaiSDK>();
    case Platform::HonorRpk: return go->AddComponent<HonorRpkSDK>();
    case Platform::VivoApk:
    case Platform::OppoApk:
    case Platform::HuaweiApk:
    case Platform::XiaomiApk: return go->AddComponent<AndroidApkSdk>();
    }
    return nullptr;
}

// An unknown type gets the same policy as NormalBlock rather than null, which is why OnInit uses
// curLimit without a test.
AdLimit* AdMgr::AddLimitFor(AdLimitType type, engine::GameObject* go)
{
    switch (type) {
    case AdLimitType::TarnSwitchBlock: return go->AddComponent<TarnAdLimit>();
    case AdLimitType::QuillSwitchBlock: return go->AddComponent<QuillAdLimit>();
    case AdLimitType::BrioSwitchBlock: return go->AddComponent<BrioAdLimit>();
    case AdLimitType::NormalBlock:
    default: return go->AddComponent<NomalADLimit>();
    }
}

void AdMgr::GetDevices() { engine::Debug::Log("现在是ANDROID"); }

bool AdMgr::NoBackEnd(const char* call) const
{
    // Both parts are required, because after a false answer the callers use curSDK and curLimit
    // unchecked.
    if (curSDK && curLimit) return false;
    // A broken parameter asset said once that the ads stay off.
    AdMgr* mgr = Slot::Get().Get();
    if (mgr && mgr->adParamSO && !mgr->adParamSO->ActiveParam()) return true;
    // Before the player agreed the ads wait by design (a scene started on its own, as the
    // command line's quick runs do); after it, a call without a back-end means the start failed.
    std::string text = Tagged(std::string(call) + " ignored: the ads are not initialised");
    if (consentGiven) engine::Debug::LogWarning(text);
    else engine::Debug::Log(text);
    return true;
}

long AdMgr::ShowReward(VideoOffer offer)
{
    engine::Debug::Log(Tagged("rewarded video for " + offer.name + " " + offer.reward.Json()));
    if (NoBackEnd("ShowReward")) return videoRequests.Refuse(std::move(offer));
    double now = engine::Time::realtimeSinceStartup;
    if (videoRequests.IsBusy(now)) {
        // As a phone's ad service does: one video at a time.
        engine::Debug::Log(Tagged("a video is already up, request refused"));
        Notices::Show(BUSY_TEXT);
        return videoRequests.Refuse(std::move(offer));
    }
    // Open before the send: the report always comes in a later frame, but never before this.
    long serial = videoRequests.Open(std::move(offer), now);
    // False means that no video was started, so the request is taken back rather than left open
    // until Expire closes it. The caller still receives its serial.
    if (!curSDK->Reward(serial)) videoRequests.Withdraw(serial);
    return serial;
}

// The result says whether a manager took the report, not whether the report settled a request.
bool AdMgr::TakeVideoReport(const VideoReport& report)
{
    auto ads = Existing();
    if (!ads) return false;
    ads->OnVideoReport(report);
    return true;
}

void AdMgr::OnVideoReport(const VideoReport& report)
{
    const VideoRequest* settled = videoRequests.Settle(report, engine::Time::realtimeSinceStartup);
    // A report that settles nothing raises no event.
    if (!settled) return;
    if (settled->ending == VideoEnding::Closed) {
        InvokeOnRewardClose();
        return;
    }
    // Raised for each ending except Closed, so OnRewardFinish alone does not prove a payment;
    // OnRewardPaid follows only for Paid.
    InvokeOnRewardFinish();
    if (settled->ending == VideoEnding::Paid) {
        VideoRequest copy = *settled; // subscribers may ask for the next video
        OnRewardPaid.Invoke(copy);
    }
}

// Uses the same real-time clock as Open and IsBusy, so their times can be compared.
void AdMgr::Update() { videoRequests.Expire(engine::Time::realtimeSinceStartup); }

void AdMgr::ShowBanner()
{
    if (NoBackEnd("ShowBanner")) return;
    if (curLimit->CanShowBanner()) curSDK->ShowBannerAd();
}

void AdMgr::ShowNative(NativeType nativeType, bool hasEyeTip)
{
    const char* kind = engine::EnumNamesOf<NativeType>().NameOf(int(nativeType));
    engine::Debug::Log(std::string(Const::ADFrameName) + " " + (kind ? kind : "?") + " Native ");
    if (NoBackEnd("ShowNative")) return;
    // Pause and Result ads bypass the policy; the remaining kinds need its consent and are sent as
    // Other.
    if (nativeType == NativeType::Pause || nativeType == NativeType::Result) {
        curSDK->ShowNativeAd(nativeType);
        return;
    }
    if (Platform == Platform::HuaweiRpkTest) return;
    if (curLimit->CanShowOtherNative()) curSDK->ShowNativeAd(NativeType::Other);
}

// Re-arms itself even when the policy refuses the banner, so the next round asks again. With 40
// seconds, a start at 0 and another at 10 drop the call due at 40; the next comes at 50.
void AdMgr::LoopBanner()
{
    ShowBanner();
    hasLoopBanner = true;
    // One pending call at a time: a second start keeps one loop.
    CancelInvoke("LoopBanner");
    Invoke("LoopBanner", LoopBannerTime, [this] { LoopBanner(); });
}

void AdMgr::CancelLoopBanner()
{
    hasLoopBanner = false;
    engine::Debug::Log("CancelLoopBanner");
    CancelInvoke("LoopBanner");
}

// Pending under its own name, so cancelling the banner loop leaves this one running.
void AdMgr::LoopNative()
{
    ShowNative(NativeType::Other, false);
    hasLoopNative = true;
    CancelInvoke("LoopNative");
    Invoke("LoopNative", LoopNativeTime, [this] { LoopNative(); });
}

void AdMgr::CancelLoopNative()
{
    hasLoopNative = false;
    engine::Debug::Log("CancelLoopNative");
    CancelInvoke("LoopNative");
}

bool AdMgr::CanShowTreasure() { return curLimit ? curLimit->CanShowTreasure() : false; }

} // namespace QZR::AdFrame
