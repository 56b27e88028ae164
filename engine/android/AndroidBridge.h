#pragma once
// The engine's end of the Android message bridge. Outgoing calls go to the chosen AndroidSide;
// messages from that side are queued (from any thread) and delivered on the main thread in the
// input phase of the next frame, to the named receiver object: every component on it whose type
// registered the method with ActionRegistry (taking const std::string&) gets the text, as
//
//   engine::ActionRegistry::Register("CommonSDKHelper", "OnMessageFromPlatform2Game",
//                                    &CommonSDKHelper::OnMessageFromPlatform2Game);
#include "engine/android/AndroidSide.h"
#include "engine/core/System.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

class AndroidBridge : public System {
public:
    static AndroidBridge& Get();

    AndroidSide& Side() { return *side; }
    // Null means none.
    void Use(std::unique_ptr<AndroidSide> side);
    void UseNone() { Use(nullptr); }
    // A simulated peer from its JSON configuration; a broken file is logged and leaves none.
    bool UseSimulated(const std::string& configFile);

    // Shorthands for the current side.
    static bool HasActivity() { return Get().Side().HasActivity(); }
    static void SendGameMessageToPlatform(int id, std::optional<std::string> text = std::nullopt, long serial = 0)
    {
        Get().Side().SendGameMessageToPlatform(id, std::move(text), serial);
    }
    static std::string GetInfo() { return Get().Side().GetInfo(); }

    // Any thread: a message for `method` of the object named `receiver`.
    void PostMessage(std::string receiver, std::string method, std::string text);
    size_t Pending() const;

    void PollInput() override;
    int Priority() const override { return 40; }
    // Drops the queue and goes back to none (engine reset).
    void Reset();

    // --- recording and replay
    // Called with each message as it is delivered (main thread, input phase); null for none.
    using DeliveryTap = std::function<void(const std::string& receiver, const std::string& method, const std::string& text)>;
    void SetDeliveryTap(DeliveryTap tap) { deliveryTap = std::move(tap); }
    // Replaying: what the side posts is dropped, and only PostRecorded messages are delivered.
    void SetReplaying(bool on) { replaying = on; }
    // Queues a recorded message for this frame's delivery (call before the bridge's input phase).
    void PostRecorded(std::string receiver, std::string method, std::string text);

private:
    AndroidBridge();
    struct Message {
        std::string receiver, method, text;
    };
    void Deliver(const Message& m);
    std::unique_ptr<AndroidSide> side;
    DeliveryTap deliveryTap;
    std::atomic<bool> replaying{false}; // read by PostMessage on the side's threads
    mutable std::mutex queueMutex;
    std::deque<Message> queue;
};

} // namespace engine
