/*
 * Carries a channel's requests out and its replies back. Request stores the callback in its slot
 * and sends through Send, while Common sends without touching a slot. On the way back
 * HandlerCallBack asks the virtual CallbackFor for the slot of the event, so a derived channel
 * adds its own events by overriding that one method.
 */
#include "game/publishing/bridge/ChannelSDKComponent.h"

#include "engine/content/JsonValue.h"
#include "engine/core/Debug.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/entry/GameEntry.h"

namespace QZR {

SDKCallback* ChannelSDKComponent::CallbackFor(int eventId)
{
    switch (eventId) {
    case EVENT_INITAD: return &ADInitCallback;
    case EVENT_INITGAMECENTER: return &GameCenterCallback;
    case EVENT_ADVIDEO: return &ADVideoCallback;
    // Events 3, 4 and 6 have constants but no slot here, so unless a derived class answers them
    // HandlerCallBack logs and drops their replies.
    default: return nullptr;
    }
}

void ChannelSDKComponent::HandlerCallBack(int eventId, const engine::JsonValue& msg)
{
    SDKCallback* slot = CallbackFor(eventId);
    if (!slot) {
        engine::Debug::LogError("PlatformMessage." + std::string(platformName) + " No EventId:" + std::to_string(eventId));
        return;
    }
    std::optional<int> code = msg.GetInt("iPararm1");
    if (!code) {
        engine::Debug::LogError(std::string(prefix) + " reply without an integer \"iPararm1\" dropped: " + engine::Debug::Excerpt(msg.Dump()));
        return;
    }
    // Copied first: the callback may store the next callback of its kind while it runs.
    SDKCallback callback = *slot;
    Run(callback, *code);
}

void ChannelSDKComponent::Send(int eventId, std::optional<std::string> text) const
{
    // Without a CommonSDK the message is only logged; a callback stored by Request stays in its
    // slot.
    if (auto sdk = GameEntry::CommonSDK())
        sdk->SendGameMessageToPlatform(GetMessageId(eventId), std::move(text));
    else
        engine::Debug::LogError(std::string(prefix) + ": no CommonSDK, message " + std::to_string(GetMessageId(eventId)) +
                                " not sent");
}

void ChannelSDKComponent::Common(const char* operation, int eventId, std::optional<std::string> text) const
{
    engine::Debug::Log(std::string(prefix) + " " + operation + " =>" + std::to_string(eventId));
    Send(eventId, std::move(text));
}

void ChannelSDKComponent::Request(int eventId, const char* what, std::optional<std::string> text, SDKCallback callback,
                                  SDKCallback& slot)
{
    // Stored before the send, so that a reply finds the new callback already in place.
    slot = std::move(callback);
    engine::Debug::Log(std::string(prefix) + what + text.value_or(""));
    // The text is moved last because the log line above still reads it.
    Send(eventId, std::move(text));
}

} // namespace QZR
