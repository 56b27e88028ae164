#include "game/publishing/ads/Admanager.h"

#include "engine/content/RecordJson.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/menus/Toast.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdSdk.h"
#include "game/publishing/ads/Const.h"
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/bridge/ChannelTable.h"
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

bool Admanager::SendCommon(int channel, int eventId, const std::string& text)
{
    const ChannelRow* row = ChannelTable::Of(channel);
    if (!row || !row->hasVideos) return false;
    auto component = GameEntry::Channel(channel);
    if (!component) {
        MissingComponent(channel, "event " + std::to_string(eventId));
        return false;
    }
    component->CommonEvent(eventId, text);
    return true;
}

void Admanager::OnInit(const AdParam& p)
{
    engine::Debug::Log(Tagged("Android Banner"));
    std::string payload = engine::RecordToJson(p);
    // The record goes by the build platform; any other platform's to VIVO.
    const ChannelRow* row = ChannelTable::OfApkPlatform(int(p.platform));
    if (!row) {
        engine::Debug::Log("mChannel" + std::to_string(PlatformMessage::mChannel));
        row = ChannelTable::Of(PlatformMessage::PLATFORM_VIVO);
    }
    SendCommon(row->number, ChannelSDKComponent::EVENT_OnInit, payload);
}

void Admanager::showBannerAD(const std::string& bannerId)
{
    engine::Debug::Log(Tagged("Android Banner " + bannerId));
    if (SendCommon(PlatformMessage::mChannel, ChannelSDKComponent::EVENT_ADBANNER, bannerId)) AdMgr::InvokeOnBannerShow();
    else AdMgr::InvokeOnBannerError();
}

void Admanager::showNativeAD(const std::string& nativeId)
{
    engine::Debug::Log(Tagged("Android Native " + nativeId));
    const ChannelRow* row = ChannelTable::Current();
    int eventId = row ? row->nativeEvent : ChannelSDKComponent::EVENT_ADINSERT;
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
    engine::Ref<Admanager> self = this;
    SDKCallback report = [self](int code) {
        if (self) self->OnVideoReport(code);
    };
    int channel = PlatformMessage::mChannel;
    const ChannelRow* row = ChannelTable::Of(channel);
    if (!row || !row->hasVideos) {
        // The editor channel, Ohayoo and HONOR have no rewarded videos.
        AdSdk::NoVideo();
        return;
    }
    auto component = GameEntry::Channel(channel);
    if (!component) return MissingComponent(channel, "video request");
    if (!open.empty())
        engine::Debug::LogWarning(Tagged("video request " + std::to_string(open.back().serial) + " has had no report for " +
                                         std::to_string(int(videoTimeout)) + " s"));
    if (open.size() >= MAX_OPEN_VIDEOS) {
        engine::Debug::LogWarning(Tagged("video request " + std::to_string(open.front().serial) + " given up"));
        open.pop_front();
    }
    // Open before the send: the report always comes in a later frame, but never before this.
    open.push_back({nextSerial++, std::move(action), engine::Time::realtimeSinceStartup});
    component->ADVideoPlay(videoId, report);
    AdMgr::InvokeOnRewardShow();
}

void Admanager::OnVideoReport(int code)
{
    if (open.empty()) {
        engine::Debug::LogWarning(Tagged("video report (code " + std::to_string(code) + ") matches no open request, dropped"));
        return;
    }
    OpenVideo settled = std::move(open.front());
    open.pop_front();
    if (code != 1) {
        AdMgr::InvokeOnRewardClose();
        return;
    }
    AdMgr::InvokeOnRewardFinish();
    videoReward(settled.action);
}

} // namespace QZR::AdFrame
