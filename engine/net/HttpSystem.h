#pragma once
// Runs the HTTP transfers: one libcurl multi handle, pumped without blocking once per frame (in
// the input phase, so routines see the finished requests in the same frame). No thread of its own.
#include "engine/core/System.h"
#include "engine/net/Http.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class HttpSystem : public System {
public:
    static HttpSystem& Get();
    ~HttpSystem() override;

    void PollInput() override { Pump(); }
    int Priority() const override { return 50; }

    // Adds a transfer; it starts moving at the next Pump.
    std::shared_ptr<net::HttpTransfer> Start(std::string url, double timeoutSeconds);
    // Moves every transfer as far as it goes without blocking; finishes those that are done and
    // drops those nobody waits for any more.
    void Pump();
    // Blocks up to `ms` milliseconds for network activity (headless tools and tests that would
    // otherwise spin); returns at once when nothing is in flight.
    void WaitForActivity(int ms);
    size_t InFlight() const { return active.size(); }
    // Gives the transfers in flight up to `ms` milliseconds to finish, without running a frame: a
    // run that ends right after starting a request (a report at the last win) still sends it.
    void Drain(int ms);
    // Ends every transfer as a connection error "cancelled" (engine reset, shutdown).
    void CancelAll();

    // Bodies larger than this end the transfer with a connection error.
    static constexpr size_t MAX_BODY_BYTES = 16u << 20;

    // --- recording and replay
    // Called with each request's answer in the frame the game first sees it (in Start for one that
    // fails at once, else in Pump); null for none.
    using AnswerTap = std::function<void(const net::HttpTransfer&, bool atStart)>;
    void SetAnswerTap(AnswerTap tap) { answerTap = std::move(tap); }
    // Replaying: requests reach no network and wait for ReplayAnswer; `atStart` gives the answer
    // of a request that the recorded run saw fail at once (none: it waits). Null goes back to live.
    using StartAnswer = std::function<std::optional<HttpResponse>(long serial, const std::string& url)>;
    void SetReplay(StartAnswer atStart);
    bool Replaying() const { return replaying; }
    // Finishes the waiting request `serial` with a recorded answer; false when none waits.
    bool ReplayAnswer(long serial, HttpResponse response);
    // Requests started so far in this run.
    long StartedCount() const { return started; }
    // No tap, live requests, numbering from 1 again (engine reset).
    void ForgetRecording();

private:
    std::shared_ptr<net::HttpTransfer> StartReplayed(std::string url);
    void DropFinished();
    AnswerTap answerTap;
    StartAnswer replayAtStart;
    bool replaying = false;
    long started = 0;
    HttpSystem();
    void Finish(net::HttpTransfer& t, int curlCode);
    void Release(net::HttpTransfer& t);
    void* multi = nullptr;
    std::vector<std::shared_ptr<net::HttpTransfer>> active;
};

} // namespace engine
