#pragma once
// The rewarded-video requests of the ad manager: each request gets a serial that travels with its
// message to the Android side and back in its report. A report settles only the open request it
// names, once; a report without a serial (an Android side that does not echo it) settles only
// when exactly one request is open. A request with no report within `timeout` seconds of real time
// is closed unpaid, and a report that matches no open request is logged and dropped. A watched
// request is handed to the payer the game registered; the book keeps how every request ended and
// which rewards were paid, in order.
#include "game/publishing/ads/Reward.h"
#include "game/publishing/bridge/VideoReport.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QZR::AdFrame {

enum class VideoEnding { Open, Paid, Closed, TimedOut, Refused, Unpaid };
// "open", "paid", "closed", "timedOut", "refused", "unpaid".
const char* NameOf(VideoEnding ending);

struct VideoRequest {
    long serial = 0;
    VideoOffer offer;
    double sentAt = 0;  // real time of the request
    double timeout = 0; // real seconds it waits for its report
    VideoEnding ending = VideoEnding::Open;
};

struct PaidReward {
    std::string offer;
    long serial = 0;
    Reward reward;
};

// Pays the reward of a watched request; false (logged by the payer) when it could not.
using RewardPayer = std::function<bool(const VideoOffer& offer, long serial)>;

class VideoRequests {
public:
    // The one payer of the process (the game registers it at start); null: nothing is paid.
    static void SetPayer(RewardPayer payer);

    // Real seconds a request waits for its report before it is closed unpaid.
    double timeout = 120;
    // Requests and paid rewards remembered, oldest dropped first.
    static constexpr size_t MAX_KEPT = 1000;

    // A new request, open from `now`; returns its serial (counting from 1).
    long Open(VideoOffer offer, double now);
    // A request that was never sent (no video to play, or another one up).
    long Refuse(VideoOffer offer);
    // Ends open request `serial` as refused (its send failed).
    void Withdraw(long serial);
    // True while a request waits for its report within its timeout.
    bool IsBusy(double now);
    // Closes unpaid every open request past its timeout (logged).
    void Expire(double now);
    // Settles the request the report names; returns it, or null when the report was dropped.
    const VideoRequest* Settle(const VideoReport& report, double now);

    // The request `serial`, or null when it is not (or no longer) remembered.
    const VideoRequest* Request(long serial) const;
    // Every request, oldest first.
    const std::deque<VideoRequest>& All() const { return requests; }
    // Every reward paid, in order.
    const std::deque<PaidReward>& Paid() const { return paid; }
    size_t OpenCount() const;

private:
    VideoRequest* Find(long serial);
    long Record(VideoRequest r);
    std::deque<VideoRequest> requests;
    std::deque<PaidReward> paid;
    long nextSerial = 1;
};

} // namespace QZR::AdFrame
