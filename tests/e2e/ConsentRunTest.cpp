// The executable's first scene from outside: with no press it stays on the protocol page and sends
// nothing; a scripted agreement runs the channel's start chain into the menu, and the summary
// lists every message sent.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* AGREE = " --press /QZR/Canvas/pag_Protocol/Panel/pag_btn/btn_ok";
const char* REFUSE = " --press /QZR/Canvas/pag_Protocol/Panel/pag_btn/btn_no";

TEST(ConsentRun, TheAgreementDecidesWhatTheAndroidSideSees)
{
    std::string dir = TestApp::MakeTempDir();
    std::string peer = dir + "/oppo.json";
    std::ofstream(peer) << R"({"channel": 1, "serverType": "public_server", "company": "c", "contact": "1",
        "replies": {"101": {"code": 1, "delay": 0.2}, "102": {"code": 1, "delay": 0.2}}})";
    struct Case {
        const char* what;
        std::string presses;
        const char* sent;
        const char* scene;
    };
    const Case cases[] = {
        {"no press", "", "\"androidSent\":[]", "\"scene\":\"Start\""},
        {"agree", AGREE, "\"androidSent\":[101,106,102]", "\"scene\":\"Menu\""},
        {"refuse", REFUSE, "\"androidSent\":[]", "\"scene\":\"Start\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir + "/data");
        GameRun r = RunGame("--headless --seconds 8 --summary --android " + peer + " --data-dir " + dir + "/data" + c.presses);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.LastLine().find(c.sent), std::string::npos) << r.LastLine();
        EXPECT_NE(r.LastLine().find(c.scene), std::string::npos) << r.LastLine();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
