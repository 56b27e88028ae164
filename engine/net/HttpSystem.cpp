/*
 * Drives HTTP transfers through libcurl, or hands them to the replay path when a recording is
 * played. Start configures a handle and puts the transfer in `active`; Pump advances them, passes
 * completed ones to Finish and then clears the list. The callbacks write into the same
 * HttpTransfer the waiting routine holds, and `done` is what tells that routine the response is
 * ready. Handles are freed through Release, which detaches them from the multi handle first.
 */
#include "engine/net/HttpSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/net/Http.h"
#include "engine/net/Services.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// The size is checked before appending, so the body never exceeds the limit. Returning fewer bytes
// than given makes curl end the transfer with a write error, and `tooLarge` lets Finish name the
// real cause.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<net::HttpTransfer*>(user);
    size_t n = size * count;
    if (t->response.body.size() + n > HttpSystem::MAX_BODY_BYTES) {
        t->tooLarge = true;
        return 0; // aborts the transfer
    }
    t->response.body.append(data, n);
    return n;
}

// curl passes one header line per call, not null-terminated, so the length comes from the
// arguments. Any return other than n would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<net::HttpTransfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // After a redirect the last status line is the one that counts.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
        t->statusLine = std::string(line);
    }
    return n;
}

// Requests still in flight when the engine resets (between tests) end as cancelled.
StaticReset resetTransfers([] { HttpSystem::Get().CancelAll(); });

} // namespace

HttpSystem& HttpSystem::Get()
{
    static HttpSystem system;
    return system;
}

HttpSystem::HttpSystem()
{
    static std::once_flag once;
    // Global setup has to precede the other curl calls.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi = curl_multi_init();
}

HttpSystem::~HttpSystem()
{
    // Easy handles must leave the multi handle before it is cleaned up.
    CancelAll();
    if (multi) curl_multi_cleanup(static_cast<CURLM*>(multi));
}

// Never returns null: a request that cannot start comes back already done, with a connection
// error, and is reported to the tap as failing at the start. Such a transfer is not put in
// `active`, so Pump does not report it again.
std::shared_ptr<net::HttpTransfer> HttpSystem::Start(std::string url, double timeoutSeconds)
{
    if (replaying) return StartReplayed(std::move(url));
    auto t = std::make_shared<net::HttpTransfer>();
    t->url = std::move(url);
    t->serial = ++started;
    CURL* easy = multi ? curl_easy_init() : nullptr;
    if (!easy) {
        t->response.connectionError = true;
        t->response.error = "HTTP client unavailable";
        t->done = true;
        if (answerTap) answerTap(*t, true);
        return t;
    }
    // Clamped while still a double: converting an out-of-range double to an integer is undefined.
    if (!(timeoutSeconds > 0)) timeoutSeconds = Services::TimeoutSeconds();
    // The lower bound gives at least 1 ms, since curl reads 0 as no timeout; 2.5 seconds becomes
    // 2500.
    long timeoutMs = long(std::clamp(timeoutSeconds, 0.001, Services::MAX_TIMEOUT_SECONDS) * 1000.0);
    curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Lets Pump find the transfer from curl's message. This and the callback pointers are raw, so
    // the transfer must stay alive until its handle is released; its entry in `active` ensures
    // that.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Keeps curl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // The local stand-in services must never be reached through a proxy from the environment.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        t->response.connectionError = true;
        t->response.error = "HTTP client could not start the request";
        t->done = true;
        if (answerTap) answerTap(*t, true);
        return t;
    }
    // Set only once the handle has joined the multi handle, because Release removes it from there.
    t->easy = easy;
    active.push_back(t);
    return t;
}

void HttpSystem::Pump()
{
    if (replaying) {
        DropFinished();
        return;
    }
    if (!multi || active.empty()) return;
    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        // Copied before Finish, as removing the handle invalidates `msg`.
        int code = int(msg->data.result);
        for (auto& t : active)
            if (t.get() == priv) {
                Finish(*t, code);
                break;
            }
    }
    // Finished transfers leave; so do those whose every waiter is gone (an owner destroyed
    // mid-request): nothing is left to call back, so the transfer is cancelled.
    std::erase_if(active, [&](const std::shared_ptr<net::HttpTransfer>& t) {
        // Tested before the waiter count, so a finished answer reaches the tap even when nobody
        // holds the request any more.
        if (t->done) {
            if (answerTap) answerTap(*t, false);
            return true;
        }
        // A count of 1 means `active` holds the last reference.
        if (t.use_count() == 1) {
            Release(*t);
            return true;
        }
        return false;
    });
}

// Fills the response, frees the handle and sets `done` last, so whoever sees the flag finds a
// complete response. A 404 is no connection error: it keeps its body and takes the status line as
// error text, or "HTTP 404" if none was seen.
void HttpSystem::Finish(net::HttpTransfer& t, int curlCode)
{
    auto* easy = static_cast<CURL*>(t.easy);
    HttpResponse& r = t.response;
    if (curlCode != CURLE_OK) {
        r.connectionError = true;
        // Timeouts and broken connections are left out: there a host may well exist.
        r.unreachable = curlCode == CURLE_COULDNT_CONNECT || curlCode == CURLE_COULDNT_RESOLVE_HOST ||
                        curlCode == CURLE_COULDNT_RESOLVE_PROXY;
        if (t.tooLarge) r.error = "response body larger than " + std::to_string(MAX_BODY_BYTES) + " bytes";
        else if (t.errorBuffer[0]) r.error = t.errorBuffer;
        else r.error = curl_easy_strerror(CURLcode(curlCode));
        // Drops a partly received body.
        r.body.clear();
    } else {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        if (status >= 400) r.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
    }
    Release(t);
    t.done = true;
}

void HttpSystem::Release(net::HttpTransfer& t)
{
    // Makes a second call harmless, and covers replayed transfers, which have no handle.
    if (!t.easy) return;
    auto* easy = static_cast<CURL*>(t.easy);
    curl_multi_remove_handle(static_cast<CURLM*>(multi), easy);
    curl_easy_cleanup(easy);
    t.easy = nullptr;
}

void HttpSystem::WaitForActivity(int ms)
{
    if (!multi || active.empty()) return;
    int fds = 0;
    curl_multi_poll(static_cast<CURLM*>(multi), nullptr, 0, ms, &fds);
}

// Pumps before looking at the clock, so even 0 ms gives one pass. Waits are cut into slices of at
// most 50 ms; with no activity, 120 ms becomes about 50, 50 and 20. Pump still drops requests
// nobody holds, so the caller must keep the ones it wants sent.
void HttpSystem::Drain(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (Pump(); !active.empty(); Pump()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        WaitForActivity(int(std::min<long long>(left, 50)));
    }
}

void HttpSystem::CancelAll()
{
    for (auto& t : active) {
        // An answer that has already arrived is kept rather than replaced by "cancelled".
        if (t->done) continue;
        Release(*t);
        t->response.connectionError = true;
        t->response.error = "cancelled";
        t->response.body.clear();
        t->done = true;
    }
    active.clear();
}

} // namespace engine
