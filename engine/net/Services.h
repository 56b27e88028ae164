#pragma once
// Addresses of the outside HTTP services, a setting of the build: assets/Settings/Services.json
// (or the file given with --services):
//
//   {"timeoutSeconds": 10,
//    "services": {"remoteConfig": "http://127.0.0.1:18642/config/remote.json",
//                 "ipLocation": "http://127.0.0.1:18642", ...}}
//
// Callers append their own paths: Services::Url("reporting") + "/api/index/huawei?" + Http::Query(...).
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Services {
public:
    // Reads the settings file; a missing or broken file (or member) is logged and the built-in
    // defaults, the local stand-in services, stay in force.
    static bool Load(const std::string& filePath);
    // The address of a named service without a trailing '/'; "" (and an error log) when unknown.
    static std::string Url(std::string_view name);
    static bool Has(std::string_view name);
    static void Set(std::string name, std::string url);
    // Default timeout of a request, seconds (at most MAX_TIMEOUT_SECONDS).
    static double TimeoutSeconds();
    static void SetTimeoutSeconds(double seconds);
    // Back to the built-in defaults.
    static void Reset();

    // Port of the local stand-in services (tools/services) that the defaults point at.
    static constexpr int STANDIN_PORT = 18642;
    // The longest a request may wait; longer settings are cut to it.
    static constexpr double MAX_TIMEOUT_SECONDS = 600.0;
    // A shorter wait would fail every request before a reply could arrive.
    static constexpr double MIN_TIMEOUT_SECONDS = 1.0;
};

} // namespace engine
