#pragma once
// The way from the win panel's 分享 to the clip maker the program puts in place (none in tests
// that build their own scenes; in the browser the page makes it): a request names the level's best
// moment, the maker reports its progress and its end, and the player is told where the clip went.
#include "game/level/BestMoment.h"

#include <functional>
#include <string>

struct ClipRequest {
    Moment moment;
    int level = 0; // 0: an infinite run
};

class ClipShare {
public:
    // Written on every clip.
    static constexpr const char* GAME_NAME = "飞镖切切乐";

    // Starts making a clip of the request; false (logged) when it cannot.
    using Maker = std::function<bool(const ClipRequest&)>;
    static void SetMaker(Maker maker);
    // What makes sure the receiver of the maker's answers exists, run before each clip is started
    // (the shell registers ClipShareReceiver::Ensure).
    static void SetReceiverReady(std::function<void()> ready);
    // Without a maker: why (for the log) and what the player is told on 分享.
    static void SetUnavailable(std::string reason, std::string toast);
    // Asks for a clip; false with a toast when there is no maker, nothing to show or one is being
    // made already.
    static bool Request(const ClipRequest& request);
    static bool Busy();
    // 0 to 1 while a clip is being made.
    static float Progress();
    static void SetProgress(float share);
    // The clip is done: `file` is where it went, "" when it could not be made (a toast says which).
    // A maker reports it through ClipShareReceiver's messages.
    static void Finished(const std::string& file);
    // The clip is done and the browser page offers it as `name` (download or share sheet).
    static void Offered(const std::string& name);
};
