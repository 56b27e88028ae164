// The executable's first scene from outside: with no press it stays on the protocol page and sends
// nothing; a scripted agreement runs the channel's start chain into the menu, and the summary
// lists every message sent: the ad manager's payload (x95) as the player agrees, then the chain,
// then the menu's first banner (x03). The other first scenes a build may ship (one StartAll panel,
// or the advisory page with the privacy window) ask the same way and remember the answer.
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
        {"agree", AGREE, "\"androidSent\":[295,101,106,102,103]", "\"scene\":\"Menu\""},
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

TEST(ConsentRun, TheOtherFirstScenesAskThenRememberTheAgreement)
{
    struct Scene {
        const char* name;
        const char* ok;
        const char* no;
    };
    const Scene scenes[] = {
        {"StartPanel", " --press /Canvas/StartAllPanel/YS/ysok", " --press /Canvas/StartAllPanel/YS/ysno"},
        {"StartAdvise", " --press /PrivacyWnd/Panel/ysok", " --press /PrivacyWnd/Panel/ysno"},
    };
    std::string dir = TestApp::MakeTempDir();
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        struct Case {
            const char* what;
            std::string presses;
            const char* scene;
            bool quits;
        };
        const Case cases[] = {
            {"no press", "", "Start", false},
            {"refuse once", s.no, "Start", false},
            {"refuse twice", std::string(s.no) + s.no, "Start", true},
            {"agree", s.ok, "Menu", false},
            {"agreed before, no press", "", "Menu", false}, // the same data folder as the agreement
        };
        std::filesystem::remove_all(dir + "/data");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            GameRun r = RunGame(std::string("--headless --seconds 8 --summary --scene ") + s.name + " --data-dir " + dir +
                                "/data" + c.presses);
            EXPECT_EQ(r.exitCode, 0);
            std::string last = r.LastLine();
            EXPECT_NE(last.find(std::string("\"scene\":\"") + c.scene), std::string::npos) << last;
            EXPECT_EQ(last.find("\"frames\":480,") == std::string::npos, c.quits) << last;
            EXPECT_NE(last.find("\"androidSent\":[]"), std::string::npos) << last;
        }
        // Autoplay agrees as a player would and leaves the first scene.
        std::filesystem::remove_all(dir + "/data");
        GameRun r = RunGame(std::string("--headless --seconds 8 --summary --autoplay --scene ") + s.name + " --data-dir " +
                            dir + "/data");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.LastLine().find("\"scene\":\"Start"), std::string::npos) << r.LastLine();
    }
    std::filesystem::remove_all(dir);
}

// A build that ships one of the other first scenes speaks to its channel's Android side once the
// player agreed: the ad manager's payload, then the menu's banner of that channel.
TEST(ConsentRun, TheOtherFirstScenesSpeakToTheirChannelAfterTheAgreement)
{
    std::string dir = TestApp::MakeTempDir();
    struct Case {
        const char* scene;
        const char* ok;
        int channel;
        const char* sent;
    };
    const Case cases[] = {
        {"StartPanel", " --press /Canvas/StartAllPanel/YS/ysok", 2, "\"androidSent\":[295,203]"},
        {"StartPanel", " --press /Canvas/StartAllPanel/YS/ysok", 3, "\"androidSent\":[295,303]"},
        {"StartAdvise", " --press /PrivacyWnd/Panel/ysok", 1, "\"androidSent\":[295,103]"},
        {"StartAdvise", " --press /PrivacyWnd/Panel/ysok", 5, "\"androidSent\":[295,503]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " channel " + std::to_string(c.channel));
        std::filesystem::remove_all(dir + "/data");
        std::ofstream(dir + "/peer.json") << R"({"channel": )" << c.channel
                                          << R"(, "serverType": "public_server", "company": "c", "contact": "1", "replies": {}})";
        GameRun r = RunGame(std::string("--headless --seconds 8 --summary --scene ") + c.scene + " --android " + dir +
                            "/peer.json --data-dir " + dir + "/data" + c.ok);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.LastLine().find("\"scene\":\"Menu\""), std::string::npos) << r.LastLine();
        EXPECT_NE(r.LastLine().find(c.sent), std::string::npos) << r.LastLine();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
