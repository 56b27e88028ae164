#pragma once
// The ad manager: every advertisement of the game goes through it. It reads the ad parameter
// record, creates the back-end of the record's build platform and the ad-limit policy of its
// ADLimitType on its own scene object, and forwards each request: the policy decides whether a
// banner, an Other native ad or the treasure offer may appear, the back-end carries it out.
//
// One persistent instance, found or created by Instance(), holds all of its state. Consent comes before any ad: the
// manager initialises only once the consent step reported the player's agreement
// (StartAfterConsent); until then, and whenever there is no back-end (parameter asset missing,
// index outside its records, platform outside the table), every ad call is a logged no-op and
// no success action ever runs.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/publishing/ads/AdLimitType.h"
#include "game/publishing/ads/NativeType.h"
#include "game/publishing/ads/Platform.h"
#include "game/publishing/ads/VideoRequests.h"

#include <functional>
#include <memory>

namespace QZR::AdFrame {

class AdLimit;
class AdParamScriptObject;
class AdSdk;
class SelectedDatesScriptObject;

class AdMgr : public engine::Component {
    ENGINE_COMPONENT(AdMgr)
public:
    // Finds or creates the single instance (an object named "AdMgr" that survives scene
    // changes) and initialises it when that has not happened yet.
    static engine::Ref<AdMgr> Instance();
    // The instance when there is one; never creates it.
    static engine::Ref<AdMgr> Existing();
    // Called from the consent step once the player agreed: ads may initialise from now on.
    static void StartAfterConsent();
    bool consentGiven = false;

    // The platform of the active parameter record, copied at initialisation.
    AdFrame::Platform Platform = AdFrame::Platform::VivoApk;
    std::shared_ptr<AdParamScriptObject> adParamSO;
    std::shared_ptr<SelectedDatesScriptObject> selectedDatesSO;

    // The active ad back-end and ad-limit policy; empty until initialised.
    engine::Ref<AdSdk> CurSDK() const { return curSDK; }
    engine::Ref<AdLimit> CurLimit() const { return curLimit; }
    // A policy set before the initialisation stays in place of the record's.
    void SetCurLimit(engine::Ref<AdLimit> policy) { curLimit = policy; }
    AdLimitType ADLimitType = AdLimitType::NormalBlock;
    // Preference key of the player's energy (体力): a constant, the same for every instance.
    static constexpr const char* Player_Power = "power";
    float LoopNativeTime = 40.f; // seconds between native ads of the loop
    float LoopBannerTime = 40.f; // seconds between banners of the loop
    // True while the banner / native loop runs.
    bool HasLoopBanner() const { return hasLoopBanner; }
    bool HasLoopNative() const { return hasLoopNative; }
    bool hasInit = false;

    engine::Event<> OnLevelComplete;
    engine::Event<> OnBannerShow;
    engine::Event<> OnBannerError;
    engine::Event<> OnBannerClose;
    engine::Event<> OnBannerClick;
    engine::Event<> OnNativeShow;
    engine::Event<> OnNativeError;
    engine::Event<> OnNativeClose;
    engine::Event<> OnNativeClick;
    engine::Event<> OnRewardShow;
    engine::Event<> OnRewardError;
    engine::Event<> OnRewardClose;
    engine::Event<> OnRewardClick;
    engine::Event<> OnRewardFinish;
    // Raise the event of the instance, when there is one.
    static void InvokeOnLevelComplete() { Raise(&AdMgr::OnLevelComplete); }
    static void InvokeOnBannerShow() { Raise(&AdMgr::OnBannerShow); }
    static void InvokeOnBannerError() { Raise(&AdMgr::OnBannerError); }
    static void InvokeOnBannerClose() { Raise(&AdMgr::OnBannerClose); }
    static void InvokeOnBannerClick() { Raise(&AdMgr::OnBannerClick); }
    static void InvokeOnNativeShow() { Raise(&AdMgr::OnNativeShow); }
    static void InvokeOnNativeError() { Raise(&AdMgr::OnNativeError); }
    static void InvokeOnNativeClose() { Raise(&AdMgr::OnNativeClose); }
    static void InvokeOnNativeClick() { Raise(&AdMgr::OnNativeClick); }
    static void InvokeOnRewardShow() { Raise(&AdMgr::OnRewardShow); }
    static void InvokeOnRewardError() { Raise(&AdMgr::OnRewardError); }
    static void InvokeOnRewardClose() { Raise(&AdMgr::OnRewardClose); }
    static void InvokeOnRewardClick() { Raise(&AdMgr::OnRewardClick); }
    static void InvokeOnRewardFinish() { Raise(&AdMgr::OnRewardFinish); }

    void Reflect(engine::Fields& f) override;
    void Awake() override
    {
        madeOnFirstUse = makingOnFirstUse;
        OnInit();
    }
    void Start() override { GetDevices(); }
    // Closes the requests whose report is overdue.
    void Update() override;

    virtual void OnInit();
    virtual void GetDevices();
    virtual void Login() {}
    virtual void CreateVideoAD() {}

    // Asks for a rewarded video for `offer` and returns the request's serial. Its reward is paid
    // once, in a later frame, when the Android side reports this request watched to the end;
    // refused at once (with a toast) when no video can play here or another one is up.
    long ShowReward(VideoOffer offer);
    // A report of a video message, as a channel component read it: settles the request it names.
    void OnVideoReport(const VideoReport& report);
    // A channel's video report, for the manager when there is one; false when there is none.
    static bool TakeVideoReport(const VideoReport& report);
    // The rewarded-video requests: serials, endings, the rewards paid.
    VideoRequests& Requests() { return videoRequests; }
    // Raised after a watched request's reward was paid.
    engine::Event<const VideoRequest&> OnRewardPaid;

    // What the player reads when another video is up or loading.
    static constexpr const char* BUSY_TEXT = "视频加载中";
    void ShowBanner();
    // `hasEyeTip` does not change what is shown.
    void ShowNative(NativeType nativeType, bool hasEyeTip);
    // A banner now and every LoopBannerTime seconds; calling it again keeps one loop.
    void LoopBanner();
    void CancelLoopBanner();
    // An Other native ad now and every LoopNativeTime seconds; calling it again keeps one loop.
    void LoopNative();
    void CancelLoopNative();
    // False until a policy exists.
    bool CanShowTreasure();

    // The policy of a limit type, added to `go` (every type allows everything for now).
    static AdLimit* AddLimitFor(AdLimitType type, engine::GameObject* go);
    // The back-end of a platform, added to `go`; null for a value outside the table.
    static AdSdk* AddSdkFor(AdFrame::Platform platform, engine::GameObject* go);

private:
    // Logs that an ad call found no back-end; true when there is none.
    bool NoBackEnd(const char* call) const;
    static void Raise(engine::Event<> AdMgr::*event);
    bool waitingLogged = false;
    // Made by Instance() because no scene holds a manager: nothing authored its parameters, and
    // the built-in asset is where they come from, without a warning.
    bool madeOnFirstUse = false;
    static inline bool makingOnFirstUse = false;
    engine::Ref<AdSdk> curSDK;
    engine::Ref<AdLimit> curLimit;
    bool hasLoopBanner = false;
    bool hasLoopNative = false;
    VideoRequests videoRequests;
};

} // namespace QZR::AdFrame

using QZR::AdFrame::AdMgr;
