// Log-off in the executable, on a HUAWEI store installation that has played and reported: the
// confirmed 注销 leaves an empty store behind the quit (nothing of the tear-down comes back), and
// the next start is a fresh installation that asks for the agreement again.
#include "tests/support/GameProcess.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include "engine/prefs/PlayerPrefs.h"

#include "StandInServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using engine::PlayerPrefs;

namespace {

const char* AGREE = " --press /QZR/Canvas/pag_Protocol/Panel/pag_btn/btn_ok";
const char* LOG_OFF = " --press /Canvas/TitlePanel/ChannelButtons/LogOffButton --press /HUDParent/HUDWnd/Window/ConfirmButton";

// Every key the game and its framework store.
const char* const KEYS[] = {"CurrentLevel", "WeaponDamageLevel", "WeaponSizeLevel", "CurrentWeaponId", "Coin",
                            "UnlockedWeapons", "GameMode", "TargetSceneForLoading", "CurrentScene", "power",
                            "nextPowerUp", "IsAgree", "PrivacyWnd", "veska", "user_uuid", "behavior_data", "game_time",
                            "is_active", "ismailiang", "behavior_pending"};

TEST(LogOffRun, LogOffLeavesAnEmptyStoreAndTheNextStartIsAFreshInstallation)
{
    StandInServices services{StandInReplies{}};
    LoopbackServer server([&](httplib::Server& s) { services.Install(s); });
    std::string dir = TestApp::MakeTempDir();
    server.WriteServicesFile(dir + "/services.json");
    std::ofstream(dir + "/peer.json") << R"({"channel": 3, "serverType": "public_server", "company": "c", "contact": "1",
        "replies": {"301": {"code": 1, "delay": 0.1}, "302": {"code": 1, "delay": 0.1}, "307": {"code": 1, "delay": 0.1}}})";
    auto run = [&](const std::string& args) {
        return RunGame("--headless --summary --data-dir " + dir + "/data --services " + dir + "/services.json --android " + dir +
                       "/peer.json " + args);
    };

    // Agreed, in the menu long enough for the energy, the reporting and the play time to be stored.
    GameRun played = run("--seconds 12" + std::string(AGREE));
    ASSERT_EQ(played.exitCode, 0) << played.out;
    ASSERT_NE(played.LastLine().find("\"scene\":\"Menu\""), std::string::npos) << played.LastLine();
    ASSERT_TRUE(PlayerPrefs::Open(dir + "/data"));
    EXPECT_TRUE(PlayerPrefs::HasKey("power"));
    EXPECT_TRUE(PlayerPrefs::HasKey("nextPowerUp"));
    EXPECT_TRUE(PlayerPrefs::HasKey("game_time"));
    EXPECT_EQ(PlayerPrefs::GetInt("IsAgree"), 1);
    PlayerPrefs::Close();

    GameRun loggedOff = run("--seconds 60" + std::string(LOG_OFF));
    ASSERT_EQ(loggedOff.exitCode, 0) << loggedOff.out;
    EXPECT_NE(loggedOff.LastLine().find("\"presses\":2"), std::string::npos) << loggedOff.LastLine();
    ASSERT_TRUE(PlayerPrefs::Open(dir + "/data"));
    for (const char* key : KEYS) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    PlayerPrefs::Close();

    // The next start: the agreement is asked for again and nothing reaches the Android side before it.
    GameRun fresh = run("--seconds 8");
    ASSERT_EQ(fresh.exitCode, 0) << fresh.out;
    EXPECT_NE(fresh.LastLine().find("\"scene\":\"Start\""), std::string::npos) << fresh.LastLine();
    EXPECT_NE(fresh.LastLine().find("\"androidSent\":[]"), std::string::npos) << fresh.LastLine();
    // Agreed again, it starts as a new installation: its own user id, the first energy, a new activation.
    size_t activations = 0;
    for (const std::string& action : services.Reports()) activations += action == "active";
    EXPECT_EQ(activations, 1u);
    GameRun again = run("--seconds 12" + std::string(AGREE));
    ASSERT_EQ(again.exitCode, 0) << again.out;
    ASSERT_TRUE(PlayerPrefs::Open(dir + "/data"));
    EXPECT_EQ(PlayerPrefs::GetInt("power"), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 0);
    PlayerPrefs::Close();
    activations = 0;
    for (const std::string& action : services.Reports()) activations += action == "active";
    EXPECT_EQ(activations, 2u);
    std::filesystem::remove_all(dir);
}

} // namespace
