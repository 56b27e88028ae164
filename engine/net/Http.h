#pragma once
// HTTP GET awaited by routines:
//
//   engine::HttpResponse r = co_await engine::Http::Get(engine::Services::Url("reporting") + "/api/?pkg=" +
//                                                      engine::Http::Escape(packageName));
//   if (r.Failed()) engine::Debug::LogError("请求错误: " + r.error);
//
// Transfers run on libcurl's multi interface, pumped once per frame on the main thread by
// HttpSystem; a routine waiting on one resumes in the first frame after it has finished, whatever
// the time scale. A routine whose owner is destroyed drops its request; the transfer is then
// cancelled and nothing is called back.
#include "engine/core/Routine.h"

#include <atomic>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// What a finished request gives. A connection error (no answer: refused, unreachable, timed out,
// malformed address) and an HTTP error status (an answer of 400 or more) are kept apart.
struct HttpResponse {
    bool connectionError = false;
    long status = 0;        // HTTP status; 0 when there was no answer
    std::string error;      // connection error text, or the status line of an HTTP error; else ""
    std::string body;       // the answer's body, also for an HTTP error status
    // A connection error in which no connection could be made at all (refused, no route, unknown
    // host): nothing serves that address, as when the machine is offline.
    bool unreachable = false;

    bool IsHttpError() const { return !connectionError && status >= 400; }
    // Either kind of failure: what callers test before reading the body.
    bool Failed() const { return connectionError || status >= 400; }
};

namespace net {
// One transfer's shared state: held by the request, by a routine waiting on it and by HttpSystem.
struct HttpTransfer {
    std::atomic<bool> done{false};
    HttpResponse response;
    std::string url;
    long serial = 0;               // 1, 2, ... in the order the run started its requests
    // Filled while the transfer runs (HttpSystem only).
    void* easy = nullptr;          // the curl handle
    std::string statusLine;        // the last "HTTP/..." header line, for the error text
    bool tooLarge = false;
    char errorBuffer[256] = {};    // CURL_ERROR_SIZE
};
} // namespace net

// A started request: co_await it in a routine, or poll Done() from a per-frame update.
class HttpRequest {
public:
    explicit HttpRequest(std::shared_ptr<net::HttpTransfer> transfer) : transfer(std::move(transfer)) {}

    bool Done() const { return transfer->done.load(); }
    // Valid once Done().
    const HttpResponse& Response() const { return transfer->response; }
    const std::string& Url() const { return transfer->url; }

    bool await_ready() const noexcept { return transfer->done.load(); }
    void await_suspend(Routine::Handle h) { WaitFlag(&transfer->done, transfer).await_suspend(h); }
    HttpResponse await_resume() const { return transfer->response; }

private:
    std::shared_ptr<net::HttpTransfer> transfer;
};

class Http {
public:
    // Starts a GET of `url`. `timeoutSeconds` <= 0 takes the services' default timeout.
    static HttpRequest Get(std::string url, double timeoutSeconds = 0);

    // Percent-encodes a query value: everything but A-Z a-z 0-9 - . _ ~ becomes %XX of its
    // UTF-8 bytes, so '&', '=', '#', '+', spaces and Chinese texts cannot break the query.
    static std::string Escape(std::string_view value);
    // "k1=v1&k2=v2" in the given order, every value escaped.
    static std::string Query(std::initializer_list<std::pair<std::string_view, std::string_view>> params);
    // True when `response` found nothing serving `url` (see HttpResponse::unreachable): the caller
    // treats it as playing offline, not as a failure. The first time for a host it logs one info
    // line saying so; later ones stay quiet (for the process, or until its statics are reset).
    static bool NoteUnreachable(const HttpResponse& response, std::string_view url);
    static void ForgetUnreachable();
};

} // namespace engine
