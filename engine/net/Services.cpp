/*
 * Keeps one process-wide table of service addresses and a request timeout, filled from built-in
 * defaults and then overlaid by a JSON file or by direct setters. Lookups and changes go through
 * one lazily built settings object, so a lookup sees the latest load or change. Loading edits a
 * copy and moves it in at the end, so a file rejected as a whole changes nothing. No lock guards
 * the shared object, so use from several threads needs outside ordering.
 */
#include "engine/net/Services.h"

#include "engine/core/Debug.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Statics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

struct ServiceSettings {
    // The transparent std::less<> lets find() take a std::string_view without building a
    // std::string first.
    std::map<std::string, std::string, std::less<>> urls;
    double timeoutSeconds = 10.0;
};

ServiceSettings Defaults()
{
    std::string local = "http://127.0.0.1:" + std::to_string(Services::STANDIN_PORT);
    ServiceSettings s;
    s.urls = {
        {"remoteConfig", local + "/config/remote.json"},
        {"ipLocation", local},
        {"adSwitch", local},
        {"dataCentre", local},
        {"reporting", local},
    };
    return s;
}

ServiceSettings& Current()
{
    // Built on the first call, so code that runs during static initialisation gets a ready object
    // whatever order the files start in.
    static ServiceSettings s = Defaults();
    return s;
}

StaticReset resetServices([] { Services::Reset(); });

std::string Trimmed(std::string url)
{
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

} // namespace

void Services::Reset() { Current() = Defaults(); }

bool Services::Load(const std::string& filePath)
{
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        Debug::LogError("Services: cannot read " + filePath + "; using the local stand-in services");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (std::string deep = JsonNestingProblem(text.str()); !deep.empty()) {
        Debug::LogError("Services: " + filePath + ": " + deep + "; using the local stand-in services");
        return false;
    }
    // The last two arguments turn off exceptions, so bad text gives a discarded value, and allow
    // comments in the file.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError("Services: " + filePath + " is not a JSON object; using the local stand-in services");
        return false;
    }
    bool ok = true;
    // Starts from the values in force, so services the file leaves out keep their addresses.
    ServiceSettings s = Current();
    if (auto t = doc.find("timeoutSeconds"); t != doc.end()) {
        if (t->is_number() && t->get<double>() > 0) {
            s.timeoutSeconds = t->get<double>();
            // 0.5 is raised to 1 and 900 is cut to 600, with a warning but without making the load
            // return false.
            if (s.timeoutSeconds < MIN_TIMEOUT_SECONDS) {
                Debug::LogWarning("Services: " + filePath + ": \"timeoutSeconds\" " + t->dump() + " is below the shortest wait of " +
                                  std::to_string(int(MIN_TIMEOUT_SECONDS)) + " s; using that");
                s.timeoutSeconds = MIN_TIMEOUT_SECONDS;
            }
            if (s.timeoutSeconds > MAX_TIMEOUT_SECONDS) {
                Debug::LogWarning("Services: " + filePath + ": \"timeoutSeconds\" " + t->dump() + " is beyond the longest wait of " +
                                  std::to_string(int(MAX_TIMEOUT_SECONDS)) + " s; using that");
                s.timeoutSeconds = MAX_TIMEOUT_SECONDS;
            }
        } else {
            Debug::LogError("Services: " + filePath + ": \"timeoutSeconds\" must be a positive number");
            ok = false;
        }
    }
    if (auto list = doc.find("services"); list != doc.end()) {
        if (!list->is_object()) {
            Debug::LogError("Services: " + filePath + ": \"services\" must be an object of addresses");
            ok = false;
        } else {
            for (auto& [name, url] : list->items()) {
                if (url.is_string() && !url.get<std::string>().empty()) s.urls[name] = Trimmed(url.get<std::string>());
                else {
                    Debug::LogError("Services: " + filePath + ": the address of \"" + name + "\" must be a text");
                    ok = false;
                }
            }
        }
    }
    // Reached even when ok is false: the valid members still take effect.
    Current() = std::move(s);
    return ok;
}

std::string Services::Url(std::string_view name)
{
    auto& urls = Current().urls;
    auto it = urls.find(name);
    if (it == urls.end()) {
        Debug::LogError("Services: no address for the service \"" + std::string(name) + "\"");
        return "";
    }
    return it->second;
}

bool Services::Has(std::string_view name) { return Current().urls.find(name) != Current().urls.end(); }

void Services::Set(std::string name, std::string url) { Current().urls[std::move(name)] = Trimmed(std::move(url)); }

double Services::TimeoutSeconds() { return Current().timeoutSeconds; }

void Services::SetTimeoutSeconds(double seconds)
{
    // Zero, negative and NaN values fail the test and leave the timeout as it was.
    if (seconds > 0) Current().timeoutSeconds = std::clamp(seconds, MIN_TIMEOUT_SECONDS, MAX_TIMEOUT_SECONDS);
}

} // namespace engine
