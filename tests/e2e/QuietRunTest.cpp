// The runs a newcomer meets first (the README's own examples, offline, on a machine without sound)
// print no line that looks like a failure: no errors, no warnings, no sound-driver complaints, and
// at most one line saying the game plays offline.
#include "tests/support/GameProcess.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(QuietRun, TheReadmeExamplesPrintNoFailureWithoutTheStandInServicesOrSound)
{
    std::string dir = TestApp::MakeTempDir();
    // Every outside service on a port nothing listens on, as when the stand-in is not running.
    std::string url = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort());
    std::ofstream(dir + "/services.json") << R"({"timeoutSeconds": 5, "services": {"remoteConfig": ")" << url
                                          << R"(/config/remote.json", "ipLocation": ")" << url << R"(", "adSwitch": ")"
                                          << url << R"(", "dataCentre": ")" << url << R"(", "reporting": ")" << url
                                          << R"("}})";
    struct Case {
        const char* what;
        std::string args;
        int offlineLines; // -1: at most one
    };
    const Case cases[] = {
        {"the quick check", "--headless --scene Game --mode 1 --start --autoplay --levels 3 --summary", -1},
        {"the agreement on a store channel",
         std::string("--headless --seconds 12 --summary --android ") + DARTSLICE_SOURCE_DIR +
             "/assets/Settings/AndroidPeers/OppoStore.json --press /QZR/Canvas/pag_Protocol/Panel/pag_btn/btn_ok",
         1},
        {"an offscreen game", "--offscreen --window 135x240 --scene Game --mode 3 --start --autoplay --levels 1 --summary", -1},
    };
    // The sound driver the game would find on this machine, not the test run's silent one.
    std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    unsetenv("SDL_AUDIODRIVER");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string data = dir + "/data-" + std::to_string(&c - cases);
        GameRun r = RunGameWithErrors(c.args + " --seed 4 --frames 20000 --services " + dir + "/services.json --data-dir " + data);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Count(r.err, "[error]"), 0) << r.err;
        EXPECT_EQ(Count(r.err, "[warning]"), 0) << r.err;
        EXPECT_EQ(Count(r.err, "ALSA lib"), 0) << r.err;
        int offline = Count(r.err, "the game plays offline");
        if (c.offlineLines < 0) EXPECT_LE(offline, 1) << r.err;
        else EXPECT_EQ(offline, c.offlineLines) << r.err;
    }
    if (!driver.empty()) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    std::filesystem::remove_all(dir);
}

} // namespace
