#include "StandInServices.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

template <class T>
bool Read(const nlohmann::json& doc, const char* key, T& out, bool (nlohmann::json::*isKind)() const noexcept,
          std::string& error)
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

// Answers 400 unless every named query key is present.
bool Require(const httplib::Request& req, httplib::Response& res, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (!req.has_param(k)) {
            res.status = 400;
            res.set_content(std::string("missing query key ") + k, "text/plain; charset=utf-8");
            return false;
        }
    return true;
}

} // namespace

bool StandInReplies::Load(const std::string& text, std::string& error)
{
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    using J = nlohmann::json;
    return Read(doc, "hw", hw, &J::is_boolean, error) && Read(doc, "vivo", vivo, &J::is_boolean, error) &&
           Read(doc, "oppo", oppo, &J::is_boolean, error) && Read(doc, "location", location, &J::is_string, error) &&
           Read(doc, "tarnSwitch", tarnSwitch, &J::is_string, error) &&
           Read(doc, "dataCentre", dataCentre, &J::is_string, error) &&
           Read(doc, "packageCode", packageCode, &J::is_number_integer, error);
}

void StandInServices::Install(httplib::Server& server)
{
    const char* JSON = "application/json; charset=utf-8";
    const char* TEXT = "text/plain; charset=utf-8";
    server.Get("/config/remote.json", [this, JSON](const httplib::Request&, httplib::Response& res) {
        res.set_content(nlohmann::json{{"hw", replies.hw}, {"vivo", replies.vivo}, {"oppo", replies.oppo}}.dump(), JSON);
    });
    server.Get("/getIp", [this, TEXT](const httplib::Request&, httplib::Response& res) {
        res.set_content(replies.location, TEXT);
    });
    server.Get("/tools/TarnSwitch", [this, TEXT](const httplib::Request& req, httplib::Response& res) {
        if (Require(req, res, {"VDM_PKG", "Changle"})) res.set_content(replies.tarnSwitch, TEXT);
    });
    server.Get("/api/index/params", [this, TEXT](const httplib::Request& req, httplib::Response& res) {
        if (Require(req, res, {"pkm", "canshu"})) res.set_content(replies.dataCentre, TEXT);
    });
    server.Get("/api/", [this, JSON](const httplib::Request& req, httplib::Response& res) {
        if (Require(req, res, {"pkg"}))
            res.set_content(nlohmann::json{{"code", replies.packageCode}, {"status", 0}}.dump(), JSON);
    });
    server.Get("/api/index/huawei", [this, JSON](const httplib::Request& req, httplib::Response& res) {
        if (!Require(req, res, {"pkg", "imei", "oaid", "action", "APPID"})) return;
        {
            std::lock_guard lock(mutex);
            reports.push_back(req.get_param_value("action"));
        }
        res.set_content(nlohmann::json{{"code", 1}, {"status", 0}}.dump(), JSON);
    });
    // The stand-in's own: what has been reported so far.
    server.Get("/reports", [this, JSON](const httplib::Request&, httplib::Response& res) {
        res.set_content(nlohmann::json(Reports()).dump(), JSON);
    });
    server.Get("/health", [TEXT](const httplib::Request&, httplib::Response& res) { res.set_content("ok", TEXT); });
}

std::vector<std::string> StandInServices::Reports() const
{
    std::lock_guard lock(mutex);
    return reports;
}
