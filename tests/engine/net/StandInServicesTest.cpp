// The local stand-in services (tools/services), run as their own process and asked through the
// engine's HTTP client the way the framework asks the real ones.
#include "engine/net/Http.h"
#include "tests/support/LoopbackServer.h"
#include "StandInServices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program. It is passed on so that the child
// process inherits the environment.
extern char** environ;

using namespace engine;

namespace {

// Starts the services as a child process, learns the port from the first line it prints, and stops
// it on destruction. A pid of -1 means nothing was started, and a port of 0 means no address was
// read.
class StandIn {
public:
    StandIn()
    {
        std::string exe = DARTSLICE_BINARY_DIR "/services-standin";
        if (!std::filesystem::exists(exe)) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe. Its copy of the read end
        // is closed, as only the parent reads.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The real
        // number is then read from the child's output.
        const char* args[] = {exe.c_str(), "--port", "0", "--quiet", nullptr};
        // posix_spawn returns an error number and may leave pid unspecified on failure, so pid is
        // set back to -1 here.
        if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, const_cast<char**>(args), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write end, or fgets below would never see the end of the
        // pipe if the child exits without printing.
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[256] = {};
        if (out && fgets(line, sizeof line, out)) std::sscanf(line, "listening on http://127.0.0.1:%d", &port);
        if (out) fclose(out);
    }
    ~StandIn()
    {
        // The check matters: kill with a pid of -1 would signal every process this user may
        // signal. Waiting afterwards keeps the child from staying behind as a zombie.
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    pid_t pid = -1;
    int port = 0;
};

TEST(StandInServices, AnswersEveryServiceOnLoopback)
{
    StandIn standIn;
    if (standIn.pid <= 0) GTEST_SKIP() << "services-standin is not built";
    // Once the process has started, a missing port is a failure and not a reason to skip.
    ASSERT_GT(standIn.port, 0);
    TestApp app;
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The response
    // is returned as a copy, since req ends with the call.
    auto get = [&](const std::string& path) {
        HttpRequest req = Http::Get(standIn.Url(path));
        EXPECT_TRUE(StepUntilNetwork(app, [&] { return req.Done(); })) << path;
        return req.Response();
    };
    auto config = nlohmann::json::parse(get("/config/remote.json").body);
    for (const char* key : {"hw", "vivo", "oppo"}) EXPECT_TRUE(config[key].is_boolean()) << key;
    EXPECT_FALSE(get("/getIp").Failed());
    EXPECT_EQ(get("/tools/TarnSwitch?" + Http::Query({{"VDM_PKG", "com.x"}, {"Changle", "a b"}})).body, "GG3GD1&0");
    // The same route without Changle is refused with 400.
    EXPECT_EQ(get("/tools/TarnSwitch?VDM_PKG=x").status, 400);
    EXPECT_EQ(get("/api/index/params?pkm=p&canshu=c&url=new&yys=yd").body, "GG3GD1&0");
    EXPECT_EQ(nlohmann::json::parse(get("/api/?pkg=com.x").body)["code"], 1);
    for (const char* action : {"active", "time1"})
        EXPECT_EQ(get("/api/index/huawei?" + Http::Query({{"pkg", "com.x"}, {"imei", "u1"}, {"oaid", "u1"},
                                                         {"action", action}, {"APPID", "9"}}))
                      .status,
                  200);
    // Lists the actions of the two requests above in the order they came, so it has to follow
    // them.
    EXPECT_EQ(get("/reports").body, R"(["active","time1"])");
    EXPECT_EQ(get("/nothing-here").status, 404);
}

// A replies file gives a route's successive answers; the last one repeats.
TEST(StandInServices, ARouteAnswersAsTheRepliesFileSaysRequestByRequest)
{
    StandInReplies replies;
    std::string error;
    ASSERT_TRUE(replies.Load(R"({"routes": {"/getIp": [{"status": 503, "body": "busy"}, {"drop": true},
                                                      {"delayMs": 300}, {"body": "city 深圳市"}],
                                            "/api/": {"status": 500}}})",
                             error))
        << error;
    // Declared before the server because the installed routes may use it until the server is gone.
    StandInServices services(replies);
    LoopbackServer server([&](httplib::Server& s) { services.Install(s); });
    TestApp app;
    auto get = [&](const std::string& path, double timeout = 0) {
        HttpRequest req = Http::Get(server.Url(path), timeout);
        EXPECT_TRUE(StepUntilNetwork(app, [&] { return req.Done(); })) << path;
        return req.Response();
    };
    HttpResponse busy = get("/getIp");
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.body, "busy");
    EXPECT_TRUE(get("/getIp").connectionError);
    // The third answer waits 300 ms and the caller only 100. The request still uses up that
    // answer, so the next one gets the city.
    EXPECT_TRUE(get("/getIp", 0.1).connectionError); // slower than the caller waits
    EXPECT_EQ(get("/getIp").body, "city 深圳市");
    // The query is not part of the route's name, so this request meets the same list, which now
    // repeats its last answer.
    EXPECT_EQ(get("/getIp?again=1").body, "city 深圳市");
    EXPECT_EQ(get("/api/?pkg=p").status, 500);
    // The log keeps the queries and also holds the dropped and the timed-out request, but not this
    // request for the log itself.
    EXPECT_EQ(nlohmann::json::parse(get("/requests").body),
              nlohmann::json({"/getIp", "/getIp", "/getIp", "/getIp", "/getIp?again=1", "/api/?pkg=p"}));
}

TEST(StandInServices, ABrokenRepliesFileIsRefusedWithTheReason)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"packageCode": "1"})", "\"packageCode\" has the wrong type"},
        {R"({"routes": {"/getIp": [3]}})", "route /getIp: a route's answer must be an object"},
        {R"({"routes": {"/getIp": {"delayMs": "soon"}}})", "route /getIp: \"delayMs\" has the wrong type"},
    };
    for (auto [text, reason] : cases) {
        StandInReplies replies;
        std::string error;
        EXPECT_FALSE(replies.Load(text, error)) << text;
        // The whole text is compared, so the reason must name the route and the key at fault.
        EXPECT_EQ(error, reason) << text;
    }
}

// The browser build reads the answers from another origin (the page's): each one, errors and
// scripted answers too, must carry the permission, or the browser hides it from the game.
TEST(StandInServices, AllowsEveryOriginToReadAnswers)
{
    StandInReplies replies;
    std::string error;
    ASSERT_TRUE(replies.Load(R"({"routes": {"/api/": {"status": 503}}})", error)) << error;
    StandInServices services(replies);
    LoopbackServer server([&](httplib::Server& s) { services.Install(s); });
    // Asks with the plain client because the test needs a response header.
    httplib::Client client(server.Url(""));
    for (const char* path : {"/config/remote.json", "/getIp", "/tools/TarnSwitch", "/api/?pkg=p", "/nothing-here"}) {
        auto res = client.Get(path);
        // Without an answer there is no response to read the header from, so the test stops here.
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*") << path;
    }
}

} // namespace
