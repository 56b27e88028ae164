/*
 * Turns ad requests into messages for one of four store channel components and turns the video
 * reports back into reward events. Banner, native and video requests follow the channel in
 * PlatformMessage::mChannel, while the initial record follows its own platform. Banner and native
 * requests are settled at once by whether the message could be sent. Video requests wait in a
 * queue that WatchVideo fills at the back and OnVideoReport empties from the front.
 */
#include "game/publishing/ads/Admanager.h"

#include "engine/content/RecordJson.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/menus/Toast.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdSdk.h"
#include "game/publishing/ads/Const.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/PlatformMessage.h"

namespace QZR::AdFrame {

namespace {

std::string Tagged(const std::string& text) { return std::string(Const::ADFrameName) + " " + text; }

void MissingComponent(int channel, const std::string& what)
{
    engine::Debug::LogWarning(Tagged("no channel component for channel " + std::to_string(channel) + ": " + what + " not sent"));
}

} // namespace

// True means that the message was handed to a component, not that an ad appeared. A known channel
// whose component is missing leaves the switch by its break and is logged below; an unknown
// channel returns false without a log.
bool Admanager::SendCommon(int channel, int eventId, const std::string& text)
{
    switch (channel) {
    case PlatformMessage::PLATFORM_OPPO:
        if (auto c = GameEntry::OPPOSDK()) {
            c->OPPOCommon(eventId, text);
            return true;
        }
        break;
    case PlatformMessage::PLATFORM_VIVO:
        if (auto c = GameEntry::VIVOSDK()) {
            c->VIVOCommon(eventId, text);
            return true;
        }
        break;
    case PlatformMessage::PLATFORM_HUAWEI:
        if (auto c = GameEntry::HUAWEISDK()) {
            c->HUAWEICommon(eventId, text);
            return true;
        }
        break;
    case PlatformMessage::PLATFORM_XiaoMi:
        if (auto c = GameEntry::XiaoMiSDK()) {
            c->XiaoMiCommon(eventId, text);
            return true;
        }
        break;
    default: return false;
    }
    MissingComponent(channel, "event " + std::to_string(eventId));
    return false;
}

void Admanager::OnInit(const AdParam& p)
{
    engine::Debug::Log(Tagged("Android Banner"));
    std::string payload = engine::RecordToJson(p);
    // Also the channel for platforms without a case below: a VivoRpk record, for example, logs
    // mChannel and still goes to the VIVO component.
    int channel = PlatformMessage::PLATFORM_VIVO;
    switch (p.platform) {
    case Platform::OppoApk: channel = PlatformMessage::PLATFORM_OPPO; break;
    case Platform::HuaweiApk: channel = PlatformMessage::PLATFORM_HUAWEI; break;
    case Platform::XiaomiApk: channel = PlatformMessage::PLATFORM_XiaoMi; break;
    case Platform::VivoApk: break;
    default: engine::Debug::Log("mChannel" + std::to_string(PlatformMessage::mChannel)); break;
    }
    SendCommon(channel, 95, payload);
}

void Admanager::showBannerAD(const std::string& bannerId)
{
    engine::Debug::Log(Tagged("Android Banner " + bannerId));
    // The show event follows the handover of the message; no report from the channel is awaited.
    if (SendCommon(PlatformMessage::mChannel, ChannelSDKComponent::EVENT_ADBANNER, bannerId)) AdMgr::InvokeOnBannerShow();
    else AdMgr::InvokeOnBannerError();
}

void Admanager::showNativeAD(const std::string& nativeId)
{
    engine::Debug::Log(Tagged("Android Native " + nativeId));
    // VIVO carries native ads on its native-view event, the others on the interstitial event.
    int eventId = PlatformMessage::mChannel == PlatformMessage::PLATFORM_VIVO ? VIVOSDKComponent::EVENT_ADMODELVIEW
                                                                                : ChannelSDKComponent::EVENT_ADINSERT;
    if (SendCommon(PlatformMessage::mChannel, eventId, nativeId)) AdMgr::InvokeOnNativeShow();
    else AdMgr::InvokeOnNativeError();
}

void Admanager::videoReward(const std::function<void()>& action)
{
    engine::Debug::Log("激励视频");
    if (action) action();
}

bool Admanager::IsVideoUp() const
{
    // Looks at the newest request alone, since older ones no longer block. With a timeout of 120,
    // a request made at 10 s blocks until just before 130 s; at exactly 130 s the next one is
    // accepted.
    return !open.empty() && engine::Time::realtimeSinceStartup - open.back().since < double(videoTimeout);
}

void Admanager::WatchVideo(std::function<void()> action, const std::string& videoId)
{
    engine::Debug::Log("观看视频");
    if (IsVideoUp()) {
        engine::Debug::Log(Tagged("a video is already up, request refused"));
        Toast::showToast(BUSY_TEXT, ToastLength::LENGTH_SHORT);
        return;
    }
    // The report arrives in a later frame, so the callback holds a Ref and tests it before use,
    // where a bare this could dangle.
    engine::Ref<Admanager> self = this;
    SDKCallback report = [self](int code) {
        if (self) self->OnVideoReport(code);
    };
    int channel = PlatformMessage::mChannel;
    bool sent = false;
    // Generic because the four component classes share no video method; each case passes its own
    // member pointer. One case runs per request, so the action is moved at most once. Without a
    // component nothing is queued and sent stays false.
    auto play = [&](auto component, auto operation) {
        if (!component) return MissingComponent(channel, "video request");
        if (!open.empty())
            engine::Debug::LogWarning(Tagged("video request " + std::to_string(open.back().serial) +
                                             " has had no report for " + std::to_string(int(videoTimeout)) + " s"));
        // Keeps the queue at eight entries: a ninth request drops the oldest together with its
        // action.
        if (open.size() >= MAX_OPEN_VIDEOS) {
            engine::Debug::LogWarning(Tagged("video request " + std::to_string(open.front().serial) + " given up"));
            open.pop_front();
        }
        // Open before the send: the report always comes in a later frame, but never before this.
        open.push_back({nextSerial++, std::move(action), engine::Time::realtimeSinceStartup});
        (component.Get()->*operation)(videoId, report);
        sent = true;
    };
    switch (channel) {
    case PlatformMessage::PLATFORM_OPPO: play(GameEntry::OPPOSDK(), &OPPOSDKComponent::OPPOADVideoPlay); break;
    case PlatformMessage::PLATFORM_VIVO: play(GameEntry::VIVOSDK(), &VIVOSDKComponent::VIVOADVideoPlay); break;
    case PlatformMessage::PLATFORM_HUAWEI: play(GameEntry::HUAWEISDK(), &HUAWEISDKComponent::HUAWEIADVideoPlay); break;
    case PlatformMessage::PLATFORM_XiaoMi: play(GameEntry::XiaoMiSDK(), &XiaoMiSDKComponent::XiaoMiADVideoPlay); break;
    default:
        // The editor channel, Ohayoo and HONOR have no rewarded videos.
        AdSdk::NoVideo();
        // Leaves before the show event, as NoVideo has already raised the error event.
        return;
    }
    if (sent) AdMgr::InvokeOnRewardShow();
}

void Admanager::OnVideoReport(int code)
{
    if (open.empty()) {
        engine::Debug::LogWarning(Tagged("video report (code " + std::to_string(code) + ") matches no open request, dropped"));
        return;
    }
    // Taken out of the queue before any event or action runs, because those may request another
    // video and must find this one settled. Example: requests 4 and 5 are open, and a report with
    // code 1 pays 4 and leaves 5 waiting.
    OpenVideo settled = std::move(open.front());
    open.pop_front();
    // Code 1 alone earns the reward; any other code closes the request and its action is discarded
    // unrun.
    if (code != 1) {
        AdMgr::InvokeOnRewardClose();
        return;
    }
    // Listeners of the finish event run before the reward action does.
    AdMgr::InvokeOnRewardFinish();
    videoReward(settled.action);
}

} // namespace QZR::AdFrame
