/*
 * Passes ad requests to the Android side through the component of a channel and reports the
 * immediate outcome through callbacks. Banner, native and start-up messages share SendCommon;
 * videos take their own path because they carry a serial. A show outcome means the message was
 * handed over, not that an ad appeared.
 */
#include "game/publishing/ads/Admanager.h"

#include "engine/content/RecordJson.h"
#include "engine/core/Debug.h"
#include "game/publishing/ads/AdSdk.h"
#include "game/publishing/ads/Const.h"
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/entry/ChannelTable.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/PlatformMessage.h"

namespace QZR::AdFrame {

namespace {

std::string Tagged(const std::string& text) { return std::string(Const::ADFrameName) + " " + text; }

void MissingComponent(int channel, const std::string& what)
{
    engine::Debug::LogWarning(Tagged("no channel component for channel " + std::to_string(channel) + ": " + what + " not sent"));
}

// constinit guarantees initialisation at compile time, so callbacks set by another file's static
// initialiser are not wiped afterwards.
constinit Admanager::Outcomes outcomes;

void Raise(void (*outcome)())
{
    if (outcome) outcome();
}

} // namespace

void Admanager::SetOutcomes(const Outcomes& set) { outcomes = set; }

bool Admanager::SendCommon(int channel, int eventId, const std::string& text)
{
    const ChannelRow* row = ChannelTable::Of(channel);
    // Channels without videos get no banner, native or start-up message either.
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
    // The whole record travels as JSON, not just the slot identifiers.
    std::string payload = engine::RecordToJson(p);
    // The record goes by the build platform; any other platform's to VIVO.
    const ChannelRow* row = ChannelTable::OfApkPlatform(int(p.platform));
    if (!row) {
        engine::Debug::Log("mChannel" + std::to_string(PlatformMessage::mChannel));
        row = ChannelTable::Of(PlatformMessage::PLATFORM_VIVO);
    }
    // Sent to the channel of the record's platform, while the show calls use mChannel.
    SendCommon(row->number, ChannelSDKComponent::EVENT_OnInit, payload);
}

void Admanager::showBannerAD(const std::string& bannerId)
{
    engine::Debug::Log(Tagged("Android Banner " + bannerId));
    if (SendCommon(PlatformMessage::mChannel, ChannelSDKComponent::EVENT_ADBANNER, bannerId)) Raise(outcomes.bannerShow);
    else Raise(outcomes.bannerError);
}

void Admanager::showNativeAD(const std::string& nativeId)
{
    engine::Debug::Log(Tagged("Android Native " + nativeId));
    const ChannelRow* row = ChannelTable::Current();
    int eventId = row ? row->nativeEvent : ChannelSDKComponent::EVENT_ADINSERT;
    if (SendCommon(PlatformMessage::mChannel, eventId, nativeId)) Raise(outcomes.nativeShow);
    else Raise(outcomes.nativeError);
}

// Returns true once the request is sent; the report that settles it comes later and is matched by
// serial. Both failures return false, but only a channel without videos tells the player, while a
// missing component is just logged.
bool Admanager::WatchVideo(long serial, const std::string& videoId)
{
    engine::Debug::Log("观看视频");
    int channel = PlatformMessage::mChannel;
    const ChannelRow* row = ChannelTable::Of(channel);
    if (!row || !row->hasVideos) {
        // The editor channel, Ohayoo and HONOR have no rewarded videos.
        AdSdk::NoVideo();
        return false;
    }
    auto component = GameEntry::Channel(channel);
    if (!component) {
        MissingComponent(channel, "video request");
        return false;
    }
    component->ADVideoPlay(videoId, serial);
    // Raised after the hand-over, so neither failure path counts as a shown video.
    Raise(outcomes.rewardShow);
    return true;
}

} // namespace QZR::AdFrame
