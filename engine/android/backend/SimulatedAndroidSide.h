#pragma once
// A scripted Android side for desktop runs and tests, configured by a JSON file:
//
//   {"channel": 2, "serverType": "public_server", "company": "...", "contact": "...",
//    "receiver": "PlatformReceiver", "method": "OnMessageFromPlatform2Game",
//    "replies": {"201": {"code": 1, "delay": 0.2},
//                "205": {"screen": true, "seconds": 15},
//                "105": {"code": 1, "delay": 3, "repeat": 2, "interval": 0.5},
//                "299": {"text": "raw reply text, sent as it is"}}}
//
// Each send whose id has a reply answers after `delay` seconds of real time, never in the frame
// of the send, with {"iMsgId": id, "iPararm1": code} to the receiver's method, `repeat` times
// (default 1; 0 never answers), `interval` seconds apart. "screen" replies show the stand-in
// video screen for `seconds` (default 15) of real time: watched to the end the code is 1, closed
// early 0, and the delay counts from its end; while it is up a second video request is ignored.
// "video" replies (scripted code and delay) call the `videoScreen` hook while they wait.
// "info" (any JSON text) replaces the platform information built from the four members.
// A request sent with a serial gets it back in its report as "iSerial", as our Java receiver
// echoes it; `"echo": false` answers as an Android side that does not (no "iSerial").
#include "engine/android/AndroidSide.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class StandInVideoScreen;

class SimulatedAndroidSide final : public AndroidSide {
public:
    struct Reply {
        int code = 1;
        double delay = 0;
        bool video = false;
        std::optional<std::string> text; // sent as it is instead of the JSON reply
        bool screen = false;  // the stand-in video screen decides the code
        double seconds = 15;  // how long its "video" runs
        int repeat = 1;       // how many times the same report is sent
        double interval = 0;  // seconds between repeated reports
        bool echo = true;     // whether the report carries the request's serial
    };
    struct Sent {
        int id;
        std::optional<std::string> text;
        long serial = 0; // 0: sent without one
    };

    // A broken file or configuration is logged and gives null.
    static std::unique_ptr<SimulatedAndroidSide> FromFile(const std::string& filePath);
    static std::unique_ptr<SimulatedAndroidSide> FromJson(const std::string& text, const std::string& displayName);

    bool HasActivity() const override { return true; }
    void SendGameMessageToPlatform(int id, std::optional<std::string> text, long serial) override;
    std::string GetInfo() override;
    void Poll(double realTime, long frame) override;

    // Every message sent so far, oldest first.
    const std::vector<Sent>& SentMessages() const { return sent; }
    // Replies waiting to be delivered.
    size_t PendingReplies() const { return pending.size(); }
    // Called with (message id, true) when a video reply starts waiting and (id, false) when it is
    // delivered: the desktop app shows a stand-in video screen meanwhile.
    std::function<void(int id, bool showing)> videoScreen;
    // The stand-in video screen now up, or null.
    StandInVideoScreen* ShownVideoScreen() const;
    // From the screen of request `serial`: watched (1) or closed early (0).
    void VideoScreenEnded(long serial, int code) override;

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
    struct Showing {
        long serial;
        int id;
        long requestSerial;
        Reply reply;
        Ref<StandInVideoScreen> screen;
    };
    // Queues `reply.repeat` reports of `code` for message `id` sent with `serial`, the first
    // `reply.delay` after `from`.
    void Schedule(int id, long serial, int code, const Reply& reply, double from);
    std::vector<Due> pending;
    std::vector<Sent> sent;
    std::optional<Showing> showing;
    long nextSerial = 1;
};

} // namespace engine
