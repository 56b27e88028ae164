// What the reporting service sees of whole runs of the executable on a public-server channel
// build: everything after the player agreed, nothing before.
#include "tests/support/GameProcess.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include "StandInServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class ReportingRun : public ::testing::Test {
protected:
    ReportingRun() : services(StandInReplies{}), server([this](httplib::Server& s) { services.Install(s); })
    {
        dir = TestApp::MakeTempDir();
        server.WriteServicesFile(dir + "/services.json");
        std::ofstream(dir + "/peer.json") << R"({"channel": 2, "serverType": "public_server",
            "replies": {"201": {"code": 1, "delay": 0.1}, "202": {"code": 1, "delay": 0.1}, "206": {"code": 1, "delay": 0.1}}})";
    }
    ~ReportingRun() override { std::filesystem::remove_all(dir); }
    GameRun Run(const std::string& args)
    {
        return RunGame("--headless --data-dir " + dir + "/data --services " + dir + "/services.json --android " + dir +
                       "/peer.json --summary " + args);
    }

    std::string dir;
    // The server's installer lambda uses services, so services must stay declared before server:
    // members are built in declaration order and destroyed in reverse, whatever the initialiser
    // list says.
    StandInServices services;
    LoopbackServer server;
};

TEST_F(ReportingRun, AnAgreedRunReportsItsActivationAndWonLevels)
{
    GameRun r = Run("--autoplay --levels 2");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(services.Reports(), (std::vector<std::string>{"active", "L1", "L2"})) << r.out;
}

TEST_F(ReportingRun, ARunLeftOnTheAgreementPageAsksNothingButTheRemoteSwitch)
{
    GameRun r = Run("--frames 600");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.LastLine().find("\"scene\":\"Start\""), std::string::npos) << r.out;
    EXPECT_TRUE(services.Reports().empty());
    EXPECT_EQ(services.Requests(), std::vector<std::string>{"/config/remote.json"});
}

} // namespace
