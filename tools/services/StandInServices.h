#pragma once
// The routes of the stand-in services and the replies they give, settable from a JSON file.
#include <httplib.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Another answer for one request of a route: a status, a body, a delay before answering, or a
// connection dropped in the middle of the answer. What is not given stays as the route answers.
struct StandInOverride {
    std::optional<int> status;
    std::optional<std::string> body;
    int delayMs = 0;
    bool drop = false;
};

struct StandInReplies {
    bool hw = true, vivo = true, oppo = true; // the remote configuration file's switches
    // /getIp body: where the caller's address is, as the location service words it.
    std::string location = "{\"ip\":\"127.0.0.1\",\"pro\":\"\",\"city\":\"\",\"addr\":\"本机 局域网\"}";
    std::string tarnSwitch = "GG3GD1&0";   // /tools/TarnSwitch body
    std::string dataCentre = "GG3GD1&0";   // /api/index/params body
    int packageCode = 1;                    // "code" of the package check at /api/
    // Per route path, the answers of its successive requests; the last one repeats.
    std::map<std::string, std::vector<StandInOverride>> routes;

    // Members of a JSON object override the defaults; false with `error` on a broken file:
    //   {"packageCode": 0, "routes": {"/getIp": [{"status": 500}, {"delayMs": 3000}, {}],
    //                                 "/api/": {"drop": true}}}
    bool Load(const std::string& jsonText, std::string& error);
};

class StandInServices {
public:
    explicit StandInServices(StandInReplies replies) : replies(std::move(replies)) {}
    void Install(httplib::Server& server);
    // Report actions received so far, oldest first.
    std::vector<std::string> Reports() const;
    // Every request to a service route so far ("/path?query" as sent), oldest first.
    std::vector<std::string> Requests() const;

private:
    // The override for this request of `path`, if the replies file gives one.
    std::optional<StandInOverride> NextOverride(const std::string& path);

    StandInReplies replies;
    mutable std::mutex mutex;
    std::vector<std::string> reports;
    std::vector<std::string> requests;
    std::map<std::string, size_t> served; // requests answered per overridden route
};
