// HttpSystem in the browser: each GET is one request of the browser's own HTTP client
// (Emscripten's fetch), with the same HttpRequest/HttpResponse as on the desktop. The browser runs
// the transfer and calls back between frames, on the main thread; Pump then lets the routines
// waiting on finished requests resume, as libcurl's pump does on the desktop.
//
// A fetch cannot be aborted here without its late answer writing into freed memory, so a transfer
// that nobody waits for any more (owner destroyed, engine reset) is marked cancelled at once for
// its waiters and kept alive until the browser has called back.
#include "engine/net/HttpSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/net/Http.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace engine {

namespace {

struct InFlight {
    std::shared_ptr<net::HttpTransfer> transfer;
    std::chrono::steady_clock::time_point started;
    long timeoutMs = 0;
};

// Every transfer whose fetch has not called back yet; the callback finds its entry by address.
std::vector<InFlight>& Pending()
{
    static std::vector<InFlight> pending;
    return pending;
}

void OnFetchDone(emscripten_fetch_t* fetch)
{
    auto& pending = Pending();
    auto it = std::find_if(pending.begin(), pending.end(),
                           [&](const InFlight& f) { return f.transfer.get() == fetch->userData; });
    if (it == pending.end()) {
        emscripten_fetch_close(fetch);
        return;
    }
    InFlight entry = std::move(*it);
    pending.erase(it);
    net::HttpTransfer& t = *entry.transfer;
    t.easy = nullptr;
    if (!t.done) { // not cancelled meanwhile
        HttpResponse& r = t.response;
        long status = fetch->status;
        if (status == 0 || status == 0xffff) {
            // No answer: refused, unreachable, blocked by the browser (an address that sends no
            // CORS permission) or timed out.
            auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                  entry.started).count();
            r.connectionError = true;
            r.error = elapsed + 50 >= entry.timeoutMs ? "timed out after " + std::to_string(entry.timeoutMs) + " ms"
                                                      : "no answer from " + t.url;
        } else if (fetch->numBytes > HttpSystem::MAX_BODY_BYTES) {
            r.connectionError = true;
            r.error = "response body larger than " + std::to_string(HttpSystem::MAX_BODY_BYTES) + " bytes";
        } else {
            r.status = status;
            r.body.assign(fetch->data ? fetch->data : "", size_t(fetch->numBytes));
            if (status >= 400) {
                std::string text(fetch->statusText, strnlen(fetch->statusText, sizeof(fetch->statusText)));
                r.error = "HTTP " + std::to_string(status) + (text.empty() ? "" : " " + text);
            }
        }
        t.done = true;
    }
    emscripten_fetch_close(fetch);
}

StaticReset resetTransfers([] { HttpSystem::Get().CancelAll(); });

void MarkCancelled(net::HttpTransfer& t)
{
    t.response.connectionError = true;
    t.response.error = "cancelled";
    t.response.body.clear();
    t.done = true;
}

} // namespace

HttpSystem& HttpSystem::Get()
{
    static HttpSystem system;
    return system;
}

HttpSystem::HttpSystem() = default;

HttpSystem::~HttpSystem() { CancelAll(); }

std::shared_ptr<net::HttpTransfer> HttpSystem::Start(std::string url, double timeoutSeconds)
{
    if (replaying) return StartReplayed(std::move(url));
    auto t = std::make_shared<net::HttpTransfer>();
    t->url = std::move(url);
    t->serial = ++started;
    long timeoutMs = std::clamp(long(timeoutSeconds * 1000.0), 1L, 600000L);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // REPLACE: always ask the network; without it a failed request is looked up in a cache first.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = unsigned(timeoutMs);
    attr.userData = t.get();
    attr.onsuccess = OnFetchDone;
    attr.onerror = OnFetchDone;
    Pending().push_back({t, std::chrono::steady_clock::now(), timeoutMs});
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, t->url.c_str());
    if (!fetch) {
        Pending().pop_back();
        t->response.connectionError = true;
        t->response.error = "HTTP client could not start the request";
        t->done = true;
        if (answerTap) answerTap(*t, true);
        return t;
    }
    if (!t->done) {
        t->easy = fetch;
        active.push_back(t);
    }
    return t;
}

void HttpSystem::Pump()
{
    if (replaying) {
        DropFinished();
        return;
    }
    // Finished transfers leave; so do those whose every waiter is gone (the pending list holds
    // one more reference while the browser still works on it).
    std::erase_if(active, [&](const std::shared_ptr<net::HttpTransfer>& t) {
        if (t->done) {
            if (answerTap) answerTap(*t, false);
            return true;
        }
        long internal = 1 + (t->easy ? 1 : 0);
        if (t.use_count() <= internal) {
            MarkCancelled(*t);
            return true;
        }
        return false;
    });
}

void HttpSystem::Finish(net::HttpTransfer&, int) {}

void HttpSystem::Release(net::HttpTransfer&) {}

// Nothing may block in the browser: the answers arrive between frames.
void HttpSystem::WaitForActivity(int) {}

// The page's fetches go on by themselves; a browser never blocks for them.
void HttpSystem::Drain(int) {}

void HttpSystem::CancelAll()
{
    for (auto& t : active)
        if (!t->done) MarkCancelled(*t);
    active.clear();
}

} // namespace engine
