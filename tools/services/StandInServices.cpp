/*
 * Answers HTTP requests with settable replies, including errors, delays and dropped connections.
 * Load fills the replies from JSON text, the service object takes them over, and Install hooks
 * them into an httplib server. A service request is first recorded and may get its route's next
 * override; otherwise the route's own handler answers. The mutex guards the lists and counters
 * that request threads share, while the replies are only read by then. The handlers capture
 * `this`, so the object must outlive the server's use of them.
 */
#include "StandInServices.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Json = nlohmann::json;

// A missing key is a success and leaves `out` alone, which is how defaults survive. The kind is
// tested first because get<T>() converts between number types: 1.5 would quietly become 1 for an
// int.
template <class T>
bool Read(const Json& doc, const char* key, T& out, bool (Json::*isKind)() const noexcept, std::string& error)
{
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!((*it).*isKind)()) {
        error = std::string("\"") + key + "\" has the wrong type";
        return false;
    }
    out = it->get<T>();
    return true;
}

bool ReadOverride(const Json& entry, StandInOverride& out, std::string& error)
{
    if (!entry.is_object()) {
        error = "a route's answer must be an object";
        return false;
    }
    // Status and body go through plain locals so that the optionals stay empty when the key is
    // absent; the pre-routing handler tells "not given" from "given" by that.
    int status = 0;
    std::string body;
    if (entry.contains("status")) {
        if (!Read(entry, "status", status, &Json::is_number_integer, error)) return false;
        out.status = status;
    }
    if (entry.contains("body")) {
        if (!Read(entry, "body", body, &Json::is_string, error)) return false;
        out.body = body;
    }
    return Read(entry, "delayMs", out.delayMs, &Json::is_number_integer, error) &&
           Read(entry, "drop", out.drop, &Json::is_boolean, error);
}

// Answers 400 unless every named query key is present.
bool Require(const httplib::Request& req, httplib::Response& res, std::initializer_list<const char*> keys)
{
    // Stops at the first missing key. Only presence counts, so "?pkg=" passes. After false the
    // response is already filled and the caller must leave it alone.
    for (const char* k : keys)
        if (!req.has_param(k)) {
            res.status = 400;
            res.set_content(std::string("missing query key ") + k, "text/plain; charset=utf-8");
            return false;
        }
    return true;
}

// These paths skip recording and overrides, so reading /requests doesn't add to its own list. A
// new inspection route has to be added here too.
bool IsOwnRoute(const std::string& path) { return path == "/reports" || path == "/requests" || path == "/health"; }

} // namespace

// On false, members read before the failing one keep their new values.
bool StandInReplies::Load(const std::string& text, std::string& error)
{
    // The flags turn exceptions off, so broken text comes back as a discarded value, and let the
    // file contain comments.
    Json doc = Json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (!(Read(doc, "hw", hw, &Json::is_boolean, error) && Read(doc, "vivo", vivo, &Json::is_boolean, error) &&
          Read(doc, "oppo", oppo, &Json::is_boolean, error) && Read(doc, "location", location, &Json::is_string, error) &&
          Read(doc, "tarnSwitch", tarnSwitch, &Json::is_string, error) &&
          Read(doc, "dataCentre", dataCentre, &Json::is_string, error) &&
          Read(doc, "packageCode", packageCode, &Json::is_number_integer, error)))
        return false;
    auto it = doc.find("routes");
    if (it == doc.end()) return true;
    if (!it->is_object()) {
        error = "\"routes\" must be an object of route paths";
        return false;
    }
    for (auto& [path, answers] : it->items()) {
        std::vector<StandInOverride>& list = routes[path];
        // A lone object is treated as a list of one: {"drop": true} becomes [{"drop": true}] and
        // so applies to every request of that route.
        for (const Json& entry : answers.is_array() ? answers : Json::array({answers})) {
            StandInOverride o;
            if (!ReadOverride(entry, o, error)) {
                error = "route " + path + ": " + error;
                return false;
            }
            list.push_back(std::move(o));
        }
        // NextOverride takes size() - 1, which would wrap around for an empty list, so a route
        // given as [] is removed and answers normally.
        if (list.empty()) routes.erase(path);
    }
    return true;
}

// Changes `served`, so the caller must hold the mutex.
std::optional<StandInOverride> StandInServices::NextOverride(const std::string& path)
{
    auto it = replies.routes.find(path);
    if (it == replies.routes.end()) return std::nullopt;
    size_t n = served[path]++;
    // With three answers, requests 1 to 4 have n = 0, 1, 2, 3 and get entries 0, 1, 2, 2.
    return it->second[std::min(n, it->second.size() - 1)];
}

void StandInServices::Install(httplib::Server& server)
{
    const char* JSON = "application/json; charset=utf-8";
    const char* TEXT = "text/plain; charset=utf-8";
    // The browser build asks from the page's own origin: every answer (errors too) allows it.
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});

    // Every service request is recorded, then answered as the replies file says for it.
    server.set_pre_routing_handler([this, TEXT](const httplib::Request& req, httplib::Response& res) {
        if (IsOwnRoute(req.path)) return httplib::Server::HandlerResponse::Unhandled;
        std::optional<StandInOverride> o;
        {
            // Recording and choosing share one lock, so overrides are handed out in the recorded
            // order. It is released before the sleep, so a delayed answer doesn't block other
            // requests.
            std::lock_guard lock(mutex);
            requests.push_back(req.target);
            o = NextOverride(req.path);
        }
        if (!o) return httplib::Server::HandlerResponse::Unhandled;
        if (o->delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o->delayMs));
        if (o->drop) {
            // Promise a body, then close the connection before any of it: the client sees the
            // answer cut off, a connection error.
            res.set_content_provider(
                64, TEXT, [](size_t, size_t, httplib::DataSink&) { return false; });
            return httplib::Server::HandlerResponse::Handled;
        }
        // An override with only a delay, or {}, ends here and the route's own handler answers.
        if (!o->status && !o->body) return httplib::Server::HandlerResponse::Unhandled;
        // {"status": 500} goes out with an empty body, and a body alone goes out with 200. The
        // route's query key check is not run.
        res.status = o->status.value_or(200);
        res.set_content(o->body.value_or(""), TEXT);
        return httplib::Server::HandlerResponse::Handled;
    });

    server.Get("/config/remote.json", [this, JSON](const httplib::Request&, httplib::Response& res) {
        res.set_content(Json{{"hw", replies.hw}, {"vivo", replies.vivo}, {"oppo", replies.oppo}}.dump(), JSON);
    });
    server.Get("/getIp", [this, JSON](const httplib::Request&, httplib::Response& res) {
        res.set_content(replies.location, JSON);
    });
    server.Get("/tools/TarnSwitch", [this, TEXT](const httplib::Request& req, httplib::Response& res) {
        if (Require(req, res, {"VDM_PKG", "Changle"})) res.set_content(replies.tarnSwitch, TEXT);
    });
    server.Get("/api/index/params", [this, TEXT](const httplib::Request& req, httplib::Response& res) {
        if (Require(req, res, {"pkm", "canshu", "url", "yys"})) res.set_content(replies.dataCentre, TEXT);
    });
    // httplib matches the whole path, so this doesn't catch /api/index/params.
    server.Get("/api/", [this, JSON](const httplib::Request& req, httplib::Response& res) {
        if (Require(req, res, {"pkg"}))
            res.set_content(Json{{"code", replies.packageCode}, {"status", 0}}.dump(), JSON);
    });
    server.Get("/api/index/huawei", [this, JSON](const httplib::Request& req, httplib::Response& res) {
        if (!Require(req, res, {"pkg", "imei", "oaid", "action", "APPID"})) return;
        {
            // Reached only with all five keys present and no override answering first; a request
            // answered by {"status": 500} shows up in /requests but not in /reports.
            std::lock_guard lock(mutex);
            reports.push_back(req.get_param_value("action"));
        }
        res.set_content(Json{{"code", 1}, {"status", 0}}.dump(), JSON);
    });
    // The stand-in's own: what has been reported and requested so far.
    server.Get("/reports", [this, JSON](const httplib::Request&, httplib::Response& res) {
        res.set_content(Json(Reports()).dump(), JSON);
    });
    server.Get("/requests", [this, JSON](const httplib::Request&, httplib::Response& res) {
        res.set_content(Json(Requests()).dump(), JSON);
    });
    server.Get("/health", [TEXT](const httplib::Request&, httplib::Response& res) { res.set_content("ok", TEXT); });
}

std::vector<std::string> StandInServices::Reports() const
{
    // The copy is made under the lock, so callers can use it freely. The mutex isn't recursive:
    // don't call this while holding it.
    std::lock_guard lock(mutex);
    return reports;
}

std::vector<std::string> StandInServices::Requests() const
{
    std::lock_guard lock(mutex);
    return requests;
}
