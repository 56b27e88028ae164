#pragma once
// A scripted Android side for desktop runs and tests, configured by a JSON file:
//
//   {"channel": 2, "serverType": "public_server", "company": "...", "contact": "...",
//    "receiver": "PlatformReceiver", "method": "OnMessageFromPlatform2Game",
//    "replies": {"201": {"code": 1, "delay": 0.2},
//                "205": {"code": 1, "delay": 3, "video": true},
//                "299": {"text": "raw reply text, sent as it is"}}}
//
// Each send whose id has a reply answers after `delay` seconds of real time, never in the frame
// of the send, with {"iMsgId": id, "iPararm1": code} to the receiver's method. "video" replies
// show the stand-in video screen (a hook the desktop app may draw) while they wait.
// "info" (any JSON text) replaces the platform information built from the four members.
#include "engine/android/AndroidSide.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SimulatedAndroidSide final : public AndroidSide {
public:
    struct Reply {
        int code = 1;
        double delay = 0;
        bool video = false;
        std::optional<std::string> text; // sent as it is instead of the JSON reply
    };
    struct Sent {
        int id;
        std::optional<std::string> text;
    };

    // A broken file or configuration is logged and gives null.
    static std::unique_ptr<SimulatedAndroidSide> FromFile(const std::string& filePath);
    static std::unique_ptr<SimulatedAndroidSide> FromJson(const std::string& text, const std::string& displayName);

    bool HasActivity() const override { return true; }
    void SendGameMessageToPlatform(int id, std::optional<std::string> text) override;
    std::string GetInfo() override;
    void Poll(double realTime, long frame) override;

    // Every message sent so far, oldest first.
    const std::vector<Sent>& SentMessages() const { return sent; }
    // Replies waiting to be delivered.
    size_t PendingReplies() const { return pending.size(); }
    // Called with (message id, true) when a video reply starts waiting and (id, false) when it is
    // delivered: the desktop app shows a stand-in video screen meanwhile.
    std::function<void(int id, bool showing)> videoScreen;

    int channel = 0;
    std::string serverType = "dev_server";
    std::string company;
    std::string contact;
    std::string receiver = "PlatformReceiver";
    std::string method = "OnMessageFromPlatform2Game";
    std::optional<std::string> infoText;
    std::map<int, Reply> replies;

private:
    struct Due {
        int id;
        std::string text;
        bool video;
        double at;      // real time
        long sentFrame;
    };
    std::vector<Due> pending;
    std::vector<Sent> sent;
};

} // namespace engine
