/*
 * Turns channel operations into numbered messages and brings each reply back to the callback
 * waiting for it. An operation goes through Request, which keeps the callback in the slot of its
 * kind, and Send, which adds the channel's base to the event number. Replies come in through
 * TakeReply, which finds the channel's component and calls HandlerCallBack. Rewarded video takes a
 * separate path: it stores no callback, and its report goes to the listener with the request's
 * serial.
 */
#include "game/publishing/bridge/ChannelSDKComponent.h"

#include "engine/content/Fields.h"
#include "engine/content/JsonValue.h"
#include "engine/core/Debug.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/bridge/CommonSDKHelper.h"
#include "game/publishing/bridge/VideoReport.h"
#include "game/publishing/entry/GameEntry.h"

namespace QZR {

namespace {
// Constant initialisation gives the pointer its null before any start-up code of another source
// runs, so a listener set during static start-up is not overwritten later.
constinit ChannelSDKComponent::VideoReportListener videoReportListener = nullptr;
// The bridge's receiver routes the replies to the channel components.
[[maybe_unused]] const bool repliesRouted = (CommonSDKHelper::SetReplyRoute(&ChannelSDKComponent::TakeReply), true);
}

// False means that no component took the reply; the receiver then logs it as dropped. A reply that
// HandlerCallBack itself rejects still counts as taken.
bool ChannelSDKComponent::TakeReply(int number, int eventId, const engine::JsonValue& msg)
{
    auto component = GameEntry::Channel(number);
    if (!component) return false;
    component->HandlerCallBack(eventId, msg);
    return true;
}

void ChannelSDKComponent::SetVideoReportListener(VideoReportListener listener) { videoReportListener = listener; }

void ChannelSDKComponent::Reflect(engine::Fields& f) { f("channel", channel); }

int ChannelSDKComponent::Base() const
{
    const ChannelRow* r = row();
    // A number without a row falls back to a range of its own: channel 12 gets base 1200, so its
    // login message is 1207.
    return r ? r->base : channel * 100;
}

std::string ChannelSDKComponent::Prefix() const
{
    const ChannelRow* r = row();
    return r ? r->prefix : "channel " + std::to_string(channel);
}

// Null covers three cases: no row, an event the row does not answer, and an event without a slot,
// such as EVENT_ADVIDEO.
SDKCallback* ChannelSDKComponent::CallbackFor(int eventId)
{
    const ChannelRow* r = row();
    if (!r || !r->Answers(eventId)) return nullptr;
    switch (eventId) {
    case EVENT_INITAD: return &ADInitCallback;
    case EVENT_INITGAMECENTER: return &GameCenterCallback;
    case EVENT_LOGIN: return &HWLoginCallback;
    case EVENT_ADINSERTVIDEO: return &ADInsterVideoCallback;
    case EVENT_SHARE: return &ShareCallback;
    default: return nullptr;
    }
}

void ChannelSDKComponent::HandlerCallBack(int eventId, const engine::JsonValue& msg)
{
    // Video reports must branch off before the slot lookup, which has no slot for them and would
    // have them logged as an unknown event.
    if (eventId == EVENT_ADVIDEO && row() && row()->Answers(eventId)) return HandleVideoReport(msg);
    SDKCallback* slot = CallbackFor(eventId);
    if (!slot) {
        const ChannelRow* r = row();
        std::string constant = r ? r->constantName : "channel " + std::to_string(channel);
        engine::Debug::LogError("PlatformMessage." + constant + " No EventId:" + std::to_string(eventId));
        return;
    }
    std::optional<int> code = msg.GetInt("iPararm1");
    if (!code) {
        engine::Debug::LogError(Prefix() + " reply without an integer \"iPararm1\" dropped: " + engine::Debug::Excerpt(msg.Dump()));
        return;
    }
    // Copied first: the callback may store the next callback of its kind while it runs.
    SDKCallback callback = *slot;
    // Run passes over an empty callback, so a reply that comes before any request of its kind does
    // nothing.
    Run(callback, *code);
}

void ChannelSDKComponent::HandleVideoReport(const engine::JsonValue& msg)
{
    std::optional<int> code = msg.GetInt("iPararm1");
    if (!code) {
        engine::Debug::LogError(Prefix() + " reply without an integer \"iPararm1\" dropped: " + engine::Debug::Excerpt(msg.Dump()));
        return;
    }
    AdFrame::VideoReport report{*code, std::nullopt};
    // A missing serial is accepted and leaves report.serial empty. One that is present must be a
    // positive integer, since 0 stands for no serial when sending; a broken one drops the whole
    // report instead of passing as absent.
    if (msg.Has("iSerial")) {
        std::optional<int> serial = msg.GetInt("iSerial");
        if (!serial || *serial <= 0) {
            engine::Debug::LogError(Prefix() + " video report with a broken \"iSerial\" dropped: " + engine::Debug::Excerpt(msg.Dump()));
            return;
        }
        report.serial = *serial;
    }
    if (!videoReportListener || !videoReportListener(report))
        engine::Debug::LogWarning(Prefix() + " video report without an ad manager, dropped");
}

// With a base of 300, event 5 goes out as message 305. The receiver recovers the event as id %
// 100, which works only while bases are multiples of 100 and event numbers stay below 100.
void ChannelSDKComponent::Send(int eventId, std::optional<std::string> text, long serial) const
{
    if (auto sdk = GameEntry::CommonSDK())
        sdk->SendGameMessageToPlatform(GetMessageId(eventId), std::move(text), serial);
    else
        engine::Debug::LogError(Prefix() + ": no CommonSDK, message " + std::to_string(GetMessageId(eventId)) + " not sent");
}

void ChannelSDKComponent::CommonEvent(int eventId, std::optional<std::string> text)
{
    const ChannelRow* r = row();
    engine::Debug::Log(Prefix() + " " + Prefix() + "Common =>" + std::to_string(eventId));
    // Without a row, or where the row takes no text, the text is dropped and the event is sent
    // without it.
    Send(eventId, r && r->commonTakesText ? std::move(text) : std::nullopt);
}

void ChannelSDKComponent::Request(int eventId, const char* what, std::optional<std::string> text, SDKCallback callback,
                                  SDKCallback& slot)
{
    // Stored before sending, so the slot is filled by the time a reply can arrive. The previous
    // callback of this kind is replaced even if the message then cannot be sent.
    slot = std::move(callback);
    engine::Debug::Log(Prefix() + what + text.value_or(""));
    // The text is moved only here, after the log line has read it.
    Send(eventId, std::move(text));
}

void ChannelSDKComponent::ADInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITAD, " AD init =>", std::move(text), std::move(callback), ADInitCallback);
}

void ChannelSDKComponent::GameCenterInit(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_INITGAMECENTER, " GameCenter Init =>", std::move(text), std::move(callback), GameCenterCallback);
}

void ChannelSDKComponent::Login(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_LOGIN, " Login =>", std::move(text), std::move(callback), HWLoginCallback);
}

// Bypasses Request because there is no callback to keep: the serial travels with the message and
// ties the later report to its request.
void ChannelSDKComponent::ADVideoPlay(std::optional<std::string> text, long serial)
{
    engine::Debug::Log(Prefix() + " video play  =>" + text.value_or(""));
    Send(EVENT_ADVIDEO, std::move(text), serial);
}

void ChannelSDKComponent::ADInsterVideoPlay(std::optional<std::string> text, SDKCallback callback)
{
    Request(EVENT_ADINSERTVIDEO, " inster video play  =>", std::move(text), std::move(callback), ADInsterVideoCallback);
}

void ChannelSDKComponent::Share(std::string text, SDKCallback callback)
{
    // The sheet's outcome reaches the callback as the raw code, so a cancelled share arrives as 0,
    // distinct from success at 1.
    Request(EVENT_SHARE, " share =>", std::move(text), std::move(callback), ShareCallback);
}

} // namespace QZR
