// The executable with a megabyte of text from each outside source that reaches the first screen:
// the ad parameter asset's start-panel texts, the Android side's platform information and an HTTP
// body. The consent page shows cut texts (one warning each, naming the source), frames keep
// coming, and a stop request ends the game within a second with status 0 and the summary.
#include "engine/content/Resources.h"
#include "tests/support/GameProcess.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Mebibyte(const std::string& unit)
{
    std::string s;
    while (s.size() < (1u << 20)) s += unit;
    return s;
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The built-in resource folder with the ad parameter asset's company texts a megabyte long.
struct LongCompanyAssets {
    fs::path root = TestApp::MakeTempDir();
    LongCompanyAssets()
    {
        for (auto& e : fs::directory_iterator(engine::Resources::DefaultRoot()))
            if (e.path().filename() != "广告参数SO.json") fs::create_directory_symlink(e.path(), root / e.path().filename());
        std::string asset = ReadFile(fs::path(engine::Resources::DefaultRoot()) / "广告参数SO.json");
        std::string company = Mebibyte("著作权人切切乐");
        for (const char* field : {"\"company\": \"", "\"YSCompany\": \""}) {
            size_t at = asset.find(field);
            if (at != std::string::npos) asset.insert(at + std::strlen(field), company);
        }
        std::ofstream(root / "广告参数SO.json", std::ios::binary) << asset;
    }
    ~LongCompanyAssets()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

long Frames(const std::string& out)
{
    std::smatch m;
    return std::regex_search(out, m, std::regex("\\{\"frames\":(\\d+)")) ? std::stol(m[1]) : -1;
}

} // namespace

TEST(LongOutsideTextRun, AMegabyteFromEachSourceIsCutAndTheGameStopsWithinASecond)
{
    LongCompanyAssets assets;
    const std::string peerFile = TestApp::MakeTempDir() + "/peer.json";
    std::ofstream(peerFile) << R"({"channel": 2, "serverType": "public_server", "company": ")" << Mebibyte("某某科技")
                            << R"(", "contact": ")" << std::string(1u << 20, '1') << R"("})";
    // Read whole, with no switch in it: the game says so (and never prints the body).
    const std::string body = R"({"note": ")" + Mebibyte("很长") + "\"}";
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/remote.json", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
    });
    const std::string servicesFile = TestApp::MakeTempDir() + "/services.json";
    std::ofstream(servicesFile) << R"({"timeoutSeconds": 10, "services": {"remoteConfig": ")" << server.Url("/remote.json")
                                << R"("}})";

    struct Case {
        const char* source;
        std::string args;
        std::vector<std::string> warnings; // each logged once
        const char* shown;                 // a line that shows the text arrived
    };
    const Case cases[] = {
        {"the ad parameter asset", "--assets " + assets.root.string(),
         {"Text from 广告参数SO.json: field \"adParams[0].startAllData.company\" is cut to",
          "Text from 广告参数SO.json: field \"adParams[0].startAllData.YSCompany\" is cut to"},
         "startAllData.YSCompany"},
        {"the Android side", "--android " + peerFile,
         {"Text from the Android side's platform information, \"mCompany\" is cut to",
          "Text from the Android side's platform information, \"mQQ\" is cut to"},
         "\"mQQ\" is cut to"},
        {"an HTTP body", "--services " + servicesFile, {}, "remote configuration has no boolean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string dir = TestApp::MakeTempDir();
        RunningGame game("--headless --seconds 100000 --summary --data-dir " + dir + " " + c.args);
        ASSERT_TRUE(game.WaitFor("Platform Init", 60)) << game.Output().substr(0, 2000);
        ASSERT_TRUE(game.WaitFor(c.shown, 60)) << game.Output().substr(0, 2000);
        game.ReadFor(0.5); // the consent page's frames
        auto sent = std::chrono::steady_clock::now();
        GameRun run = game.Stop(SIGTERM);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        EXPECT_EQ(run.exitCode, 0) << run.out.substr(0, 2000);
        EXPECT_NE(run.out.find("Stopping on SIGTERM"), std::string::npos) << run.out.substr(0, 2000);
        EXPECT_LT(seconds, 1.0) << "from the stop request to the exit";
        EXPECT_GT(Frames(run.out), 10) << "frames kept coming";
        for (const std::string& w : c.warnings) {
            size_t first = run.out.find(w);
            EXPECT_NE(first, std::string::npos) << w;
            EXPECT_EQ(run.out.find(w, first + 1), std::string::npos) << w << ": once";
        }
        EXPECT_LT(run.out.size(), 200000u) << "no log line carries the megabyte";
        fs::remove_all(dir);
    }
}
