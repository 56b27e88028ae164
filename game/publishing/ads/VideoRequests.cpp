/*
 * Keeps a book of video requests in serial order and moves each from open to one final ending.
 * Open and Refuse add entries through Record; Withdraw, Expire and Settle change only open ones,
 * so an ended request is not settled again. Time comes from the caller as `now`, and timeouts are
 * noticed only when Expire, IsBusy or Settle is called. The payer is shared by the process, while
 * the book belongs to the instance.
 */
#include "game/publishing/ads/VideoRequests.h"

#include "engine/core/Debug.h"
#include "game/publishing/ads/Const.h"

#include <algorithm>

namespace QZR::AdFrame {

namespace {

RewardPayer& Payer()
{
    static RewardPayer payer;
    return payer;
}

void Warn(const std::string& text) { engine::Debug::LogWarning(std::string(Const::ADFrameName) + " " + text); }

std::string Serial(long s) { return std::to_string(s); }

} // namespace

std::string Reward::Json() const
{
    if (IsNone()) return "null";
    std::string out = "{\"";
    for (char c : kind) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped. The cast keeps UTF-8 bytes, which are negative where
        // char is signed. Kind a"b with amount 5 gives {"a\"b":5}.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\":" + std::to_string(amount) + "}";
}

const char* NameOf(VideoEnding ending)
{
    switch (ending) {
    case VideoEnding::Open: return "open";
    case VideoEnding::Paid: return "paid";
    case VideoEnding::Closed: return "closed";
    case VideoEnding::TimedOut: return "timedOut";
    case VideoEnding::Refused: return "refused";
    case VideoEnding::Unpaid: return "unpaid";
    }
    return "?";
}

void VideoRequests::SetPayer(RewardPayer payer) { Payer() = std::move(payer); }

long VideoRequests::Record(VideoRequest r)
{
    // Replaces the placeholder 0 the callers pass; refused requests use up a serial too.
    r.serial = nextSerial++;
    requests.push_back(std::move(r));
    // Forget the oldest settled ones; open requests stay whatever their age.
    while (requests.size() > MAX_KEPT && requests.front().ending != VideoEnding::Open) requests.pop_front();
    return requests.back().serial;
}

long VideoRequests::Open(VideoOffer offer, double now)
{
    // The timeout is copied into the request, so changing the field later affects new requests
    // only.
    return Record({0, std::move(offer), now, timeout, VideoEnding::Open});
}

long VideoRequests::Refuse(VideoOffer offer) { return Record({0, std::move(offer), 0, 0, VideoEnding::Refused}); }

void VideoRequests::Withdraw(long serial)
{
    if (VideoRequest* r = Find(serial); r && r->ending == VideoEnding::Open) r->ending = VideoEnding::Refused;
}

VideoRequest* VideoRequests::Find(long serial)
{
    for (VideoRequest& r : requests)
        if (r.serial == serial) return &r;
    return nullptr;
}

size_t VideoRequests::OpenCount() const
{
    return size_t(std::count_if(requests.begin(), requests.end(), [](const VideoRequest& r) { return r.ending == VideoEnding::Open; }));
}

void VideoRequests::Expire(double now)
{
    for (VideoRequest& r : requests) {
        // With a timeout of 120, a request sent at 10 is still open at 129 and closes at 130.
        if (r.ending != VideoEnding::Open || now - r.sentAt < r.timeout) continue;
        r.ending = VideoEnding::TimedOut;
        Warn("video request " + Serial(r.serial) + " (" + r.offer.name + ") has had no report for " +
             std::to_string(int(r.timeout)) + " s, closed unpaid");
    }
}

bool VideoRequests::IsBusy(double now)
{
    Expire(now);
    return OpenCount() > 0;
}

const VideoRequest* VideoRequests::Settle(const VideoReport& report, double now)
{
    // Expiring first means a report that comes after the timeout finds its request closed and is
    // dropped.
    Expire(now);
    std::string code = std::to_string(report.code);
    VideoRequest* r = nullptr;
    if (report.serial) {
        r = Find(*report.serial);
        if (!r || r->ending != VideoEnding::Open) {
            Warn("video report (code " + code + ", serial " + Serial(*report.serial) + ") matches no open request, dropped");
            return nullptr;
        }
    } else {
        size_t open = OpenCount();
        if (open != 1) {
            if (open == 0) Warn("video report (code " + code + ") matches no open request, dropped");
            else Warn("video report (code " + code + ") without a serial matches " + std::to_string(open) + " open requests, dropped");
            return nullptr;
        }
        r = &*std::find_if(requests.begin(), requests.end(), [](const VideoRequest& q) { return q.ending == VideoEnding::Open; });
    }
    // Only code 1 counts as watched.
    if (report.code != 1) {
        r->ending = VideoEnding::Closed;
        return r;
    }
    engine::Debug::Log("激励视频");
    // An offer without a reward counts as paid without calling the payer, and is still entered in
    // the paid list.
    bool ok = r->offer.reward.IsNone() || (Payer() && Payer()(r->offer, r->serial));
    if (!ok && !Payer()) Warn("no reward payer registered: " + r->offer.name + " not paid");
    r->ending = ok ? VideoEnding::Paid : VideoEnding::Unpaid;
    if (ok) {
        paid.push_back({r->offer.name, r->serial, r->offer.reward});
        if (paid.size() > MAX_KEPT) paid.pop_front();
    }
    // The pointer goes into the book and stays valid until Record drops that entry.
    return r;
}

const VideoRequest* VideoRequests::Request(long serial) const
{
    for (const VideoRequest& r : requests)
        if (r.serial == serial) return &r;
    return nullptr;
}

} // namespace QZR::AdFrame
