#pragma once
// The routes of the stand-in services and the replies they give, settable from a JSON file.
#include <httplib.h>

#include <mutex>
#include <string>
#include <vector>

struct StandInReplies {
    bool hw = true, vivo = true, oppo = true; // the remote configuration file's switches
    std::string location = "{\"ip\":\"127.0.0.1\",\"address\":\"本机 局域网\"}"; // /getIp body
    std::string tarnSwitch = "GG3GD1&0";   // /tools/TarnSwitch body
    std::string dataCentre = "GG3GD1&0";   // /api/index/params body
    int packageCode = 1;                    // "code" of the package check at /api/

    // Members of a JSON object override the defaults; false with `error` on a broken file.
    bool Load(const std::string& jsonText, std::string& error);
};

class StandInServices {
public:
    explicit StandInServices(StandInReplies replies) : replies(std::move(replies)) {}
    void Install(httplib::Server& server);
    // Report actions received so far, oldest first.
    std::vector<std::string> Reports() const;

private:
    StandInReplies replies;
    mutable std::mutex mutex;
    std::vector<std::string> reports;
};
