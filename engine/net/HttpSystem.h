#pragma once
// Runs the HTTP transfers: one libcurl multi handle, pumped without blocking once per frame (in
// the input phase, so routines see the finished requests in the same frame). No thread of its own.
#include "engine/core/System.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace net {
struct HttpTransfer;
}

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

private:
    HttpSystem();
    void Finish(net::HttpTransfer& t, int curlCode);
    void Release(net::HttpTransfer& t);
    void* multi = nullptr;
    std::vector<std::shared_ptr<net::HttpTransfer>> active;
};

} // namespace engine
