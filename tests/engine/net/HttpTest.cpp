// HTTP GET against real loopback servers: statuses, bodies, connection errors, timeouts, escaping,
// routines under time scale 0, and owners destroyed mid-request.
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/Services.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

using namespace engine;

namespace {

// Kept outside Fetcher so that it can still be read after the component is destroyed; the
// constructor of HttpTest sets it back to 0.
int afterAwaitCount = 0;

class Fetcher : public Component {
    ENGINE_COMPONENT(Fetcher)
public:
    std::optional<HttpResponse> result;
    long resumedFrame = -1;
    // The url is taken by value because it must live in the coroutine's frame: a reference to the
    // caller's temporary could dangle once the routine outlives the call that made it.
    Routine Fetch(std::string url, double timeout = 0)
    {
        HttpResponse r = co_await Http::Get(std::move(url), timeout);
        ++afterAwaitCount;
        result = r;
        resumedFrame = Time::frameCount;
    }
};

// Members are destroyed in reverse order, so the server goes first, while release, which its /slow
// handler reads, still exists. The destructor body runs before that and sets release, so a handler
// that is still waiting can return instead of holding up the shutdown.
class HttpTest : public ::testing::Test {
protected:
    HttpTest()
        : server([this](httplib::Server& s) {
              s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
              // The number in the path becomes the status, so /status/404 answers 404 with the
              // text "body 404". A 204 answer carries no content by definition and gets none.
              s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
                  res.status = std::stoi(req.matches[1]);
                  if (res.status != 204) res.set_content("body " + std::string(req.matches[1]), "text/plain");
              });
              s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
              // Writes back the parameters as the server decoded them, so a value that was escaped
              // wrongly on the way shows up as a different text or as extra pairs.
              s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
                  std::string out;
                  for (auto& [k, v] : req.params) out += "[" + k + "=" + v + "]";
                  res.set_content(out, "text/plain");
              });
              // Runs on a server thread and holds the answer until a test sets release, or for 5
              // seconds at the longest, so that a request can be caught in flight.
              s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
                  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                  while (!release && std::chrono::steady_clock::now() < end)
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  res.set_content("late", "text/plain");
              });
          })
    {
        afterAwaitCount = 0;
    }
    ~HttpTest() override { release = true; }

    Fetcher* NewFetcher() { return GameObject::Create("Fetcher")->AddComponent<Fetcher>(); }

    std::atomic<bool> release{false};
    TestApp app;
    LoopbackServer server;
};

struct StatusCase {
    const char* path;
    long status;
    bool httpError;
    const char* body;
    const char* error;
};

TEST_F(HttpTest, StatusesAndBodiesAreKeptApartFromConnectionErrors)
{
    // 399 and 404 stand on the two sides of where HTTP errors begin. An error answer keeps its
    // body, and the redirect is followed, so its result is the 200 and "hello" of /ok.
    const StatusCase cases[] = {
        {"/ok", 200, false, "hello", ""},
        {"/status/204", 204, false, "", ""},
        {"/redirect", 200, false, "hello", ""},
        {"/status/404", 404, true, "body 404", "HTTP/1.1 404 Not Found"},
        {"/status/500", 500, true, "body 500", "HTTP/1.1 500 Internal Server Error"},
        {"/status/399", 399, false, "body 399", ""},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest req = Http::Get(server.Url(c.path));
        ASSERT_TRUE(StepUntilNetwork(app, [&] { return req.Done(); }));
        const HttpResponse& r = req.Response();
        EXPECT_FALSE(r.connectionError);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.IsHttpError(), c.httpError);
        EXPECT_EQ(r.Failed(), c.httpError);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.error, c.error);
    }
    EXPECT_EQ(HttpSystem::Get().InFlight(), 0u);
}

TEST_F(HttpTest, NoAnswerIsAConnectionErrorWithoutStatusOrBody)
{
    struct Case {
        std::string url;
        double timeout;
        const char* errorPart;
        int unreachable; // nothing serves the address: 1, 0, or -1 for either
    };
    // "onnect" matches the word with a capital or a small c. The /slow server is reached but gives
    // no answer within 0.2 seconds, so it is a connection error that is not counted as
    // unreachable.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/ok", 5, "onnect", 1},
        {server.Url("/slow"), 0.2, "timed out", 0},
        {"not a url at all", 5, "", -1},
        {"ftp://127.0.0.1/file", 5, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto start = std::chrono::steady_clock::now();
        HttpRequest req = Http::Get(c.url, c.timeout);
        ASSERT_TRUE(StepUntilNetwork(app, [&] { return req.Done(); }));
        const HttpResponse& r = req.Response();
        EXPECT_TRUE(r.connectionError);
        EXPECT_TRUE(r.Failed());
        EXPECT_FALSE(r.IsHttpError());
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.body.empty());
        EXPECT_FALSE(r.error.empty());
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        if (c.unreachable >= 0) EXPECT_EQ(r.unreachable, c.unreachable == 1);
        // 4 seconds is less than both the 5 second timeouts and the 5 seconds that /slow can hold
        // its answer, so a failure that merely waited one of them out is caught.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    }
}

// A timeout too large for any clock is cut to the longest wait, not wrapped to a few milliseconds.
TEST_F(HttpTest, AHugeTimeoutStillWaitsForASlowAnswer)
{
    HttpRequest req = Http::Get(server.Url("/slow"), 1e308);
    // StepUntilNetwork keeps the test's thread busy, so another one lets the answer go. The 200 ms
    // give a timeout wrapped to a few milliseconds time to strike first.
    std::thread answer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release = true;
    });
    bool done = StepUntilNetwork(app, [&] { return req.Done(); });
    // Joined before the ASSERT, which returns on failure: destroying a thread that is still
    // joinable ends the process.
    answer.join();
    ASSERT_TRUE(done);
    EXPECT_FALSE(req.Response().Failed()) << req.Response().error;
    EXPECT_EQ(req.Response().body, "late");
}

TEST(HttpEscape, QueryValuesArePercentEncoded)
{
    // Letters, digits and - . _ ~ stay; other bytes become %XX one by one, so a Chinese character
    // of three UTF-8 bytes gives three groups. The byte 0xff checks that a negative char is not
    // printed with its sign extended.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c", "a%26b%3Dc"},
        {"#+/?%", "%23%2B%2F%3F%25"},
        {"深圳市", "%E6%B7%B1%E5%9C%B3%E5%B8%82"},
        {"\n\x01\xff", "%0A%01%FF"},
    };
    for (auto& [raw, escaped] : cases) EXPECT_EQ(Http::Escape(raw), escaped) << raw;
    EXPECT_EQ(Http::Query({{"pkg", "com.a b"}, {"imei", "x&y=z"}, {"action", "time1"}}),
              "pkg=com.a%20b&imei=x%26y%3Dz&action=time1");
}

TEST_F(HttpTest, EscapedValuesReachTheServerUnchanged)
{
    // Sent raw, & would start another parameter, # would cut off the rest as a fragment and +
    // could be read as a space.
    std::string tricky = "a b&c=d#e+f/深圳?%";
    HttpRequest req = Http::Get(server.Url("/echo?" + Http::Query({{"v", tricky}, {"w", "2"}})));
    ASSERT_TRUE(StepUntilNetwork(app, [&] { return req.Done(); }));
    EXPECT_EQ(req.Response().body, "[v=" + tricky + "][w=2]");
}

TEST_F(HttpTest, RoutineResumesWithTheResponseEvenAtTimeScaleZero)
{
    // Game time stands still at scale 0 while frames go on counting, so a response must arrive by
    // frames and not by scaled time.
    Time::timeScale = 0.f;
    Fetcher* f = NewFetcher();
    long startFrame = Time::frameCount;
    f->StartRoutine(f->Fetch(server.Url("/ok")));
    EXPECT_FALSE(f->result);
    ASSERT_TRUE(StepUntilNetwork(app, [&] { return f->result.has_value(); }));
    EXPECT_EQ(f->result->body, "hello");
    EXPECT_EQ(f->result->status, 200);
    EXPECT_GT(f->resumedFrame, startFrame);
    EXPECT_EQ(afterAwaitCount, 1);
}

TEST_F(HttpTest, RoutineSeesAConnectionErrorAsAResponse)
{
    Fetcher* f = NewFetcher();
    f->StartRoutine(f->Fetch("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/"));
    ASSERT_TRUE(StepUntilNetwork(app, [&] { return f->result.has_value(); }));
    EXPECT_TRUE(f->result->connectionError);
}

TEST_F(HttpTest, DestroyingTheOwnerMidRequestCancelsItAndCallsNothing)
{
    Fetcher* f = NewFetcher();
    f->StartRoutine(f->Fetch(server.Url("/slow")));
    app.Step(3);
    EXPECT_EQ(HttpSystem::Get().InFlight(), 1u);
    Destroy(f->gameObject());
    app.Step(2);
    EXPECT_EQ(HttpSystem::Get().InFlight(), 0u);
    // Let the server answer only now, with the request already gone; a routine resumed by mistake
    // would raise afterAwaitCount.
    release = true;
    // Give a late answer every chance to arrive.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < end) app.Step();
    EXPECT_EQ(afterAwaitCount, 0);
}

TEST_F(HttpTest, ARequestNobodyKeepsIsDropped)
{
    { HttpRequest dropped = Http::Get(server.Url("/slow")); }
    app.Step();
    EXPECT_EQ(HttpSystem::Get().InFlight(), 0u);
}

TEST_F(HttpTest, EngineResetEndsRequestsInFlightAsCancelled)
{
    HttpRequest req = Http::Get(server.Url("/slow"));
    app.Step(2);
    // req outlives the restart, so its holder must still find it done, with an error to read
    // rather than waiting forever.
    app.Restart();
    ASSERT_TRUE(req.Done());
    EXPECT_TRUE(req.Response().connectionError);
    EXPECT_EQ(req.Response().error, "cancelled");
    EXPECT_EQ(HttpSystem::Get().InFlight(), 0u);
}

TEST_F(HttpTest, ServicesDefaultToTheLocalStandIn)
{
    EXPECT_EQ(Services::Url("remoteConfig"), "http://127.0.0.1:18642/config/remote.json");
    for (const char* name : {"ipLocation", "adSwitch", "dataCentre", "reporting"})
        EXPECT_EQ(Services::Url(name), "http://127.0.0.1:18642") << name;
    EXPECT_EQ(Services::TimeoutSeconds(), 10.0);
}

std::string WriteTemp(const std::string& dir, const std::string& name, const std::string& text)
{
    std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

TEST(ServicesSettings, OptionFileOverridesAndBrokenInputIsLoggedNotFatal)
{
    std::string dir = TestApp::MakeTempDir();
    Options o;
    o.servicesFile = WriteTemp(dir, "s.json", R"({"timeoutSeconds": 2.5,
        "services": {"reporting": "http://127.0.0.1:9/x/", "extra": "http://h"}})");
    {
        // Settings are read as the app starts, so servicesFile is set first; the braces end this
        // app before the next one is made.
        TestApp app(o);
        EXPECT_EQ(Services::Url("reporting"), "http://127.0.0.1:9/x");
        EXPECT_EQ(Services::Url("extra"), "http://h");
        EXPECT_EQ(Services::Url("ipLocation"), "http://127.0.0.1:18642"); // kept default
        EXPECT_EQ(Services::TimeoutSeconds(), 2.5);
        EXPECT_EQ(Services::Url("nope"), "");
        EXPECT_TRUE(app.log().Contains(LogLevel::Error, "no address for the service \"nope\""));
    }
    // Each fault is logged and the defaults stand: the wrong address leaves reporting at its
    // default, and -1 leaves the timeout at 10.
    const std::pair<const char*, const char*> broken[] = {
        {"{not json", "is not a JSON object"},
        {R"({"services": {"reporting": 3}})", "the address of \"reporting\" must be a text"},
        {R"({"timeoutSeconds": -1})", "\"timeoutSeconds\" must be a positive number"},
    };
    for (auto& [text, logged] : broken) {
        o.servicesFile = WriteTemp(dir, "b.json", text);
        TestApp app(o);
        EXPECT_TRUE(app.log().Contains(LogLevel::Error, logged)) << text;
        EXPECT_EQ(Services::Url("reporting"), "http://127.0.0.1:18642");
        EXPECT_EQ(Services::TimeoutSeconds(), 10.0);
    }
    o.servicesFile = dir + "/missing.json";
    TestApp app(o);
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "cannot read"));
    std::filesystem::remove_all(dir);
}

} // namespace
