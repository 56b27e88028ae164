// The sample peers of assets/Settings/AndroidPeers in the executable, as the README shows them:
// each store installation asks for the agreement, runs its channel's start chain into the menu and
// pays a watched video; the development installation goes straight to the menu, sends nothing and
// so has no video to pay with.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using engine::PlayerPrefs;

namespace {

const std::string AGREE = " --press /QZR/Canvas/pag_Protocol/Panel/pag_btn/btn_ok";
// Not enough coins for the damage upgrade: the 500-coin video offer, taken.
const std::string COIN_OFFER =
    " --press /Canvas/TitlePanel/UpgradeArea/DamageUpgrade --press /HUDParent/HUDWnd/Window/ConfirmButton";

TEST(SamplePeersRun, StoreInstallationsRunTheirChainAndPayAVideoTheDevelopmentOneSkipsBoth)
{
    struct Case {
        const char* peer;
        bool agree;
        const char* sent; // how the summary's androidSent starts
        int coins;
    };
    const Case cases[] = {
        {"VivoStore", true, "\"androidSent\":[295,201,206,202,203", 500},
        {"OppoStore", true, "\"androidSent\":[295,101,106,102,103", 500},
        {"HuaweiStore", true, "\"androidSent\":[295,301,302,307,306,303", 500},
        {"XiaoMiStore", true, "\"androidSent\":[295,501,502,503", 500},
        {"VivoDev", false, "\"androidSent\":[]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        std::string dir = TestApp::MakeTempDir();
        GameRun r = RunGame("--headless --seconds 30 --summary --data-dir " + dir + " --android " DARTSLICE_SOURCE_DIR
                            "/assets/Settings/AndroidPeers/" + c.peer + ".json" + (c.agree ? AGREE : "") + COIN_OFFER);
        EXPECT_EQ(r.exitCode, 0) << r.LastLine();
        EXPECT_NE(r.LastLine().find("\"scene\":\"Menu\""), std::string::npos) << r.LastLine();
        EXPECT_NE(r.LastLine().find(c.sent), std::string::npos) << r.LastLine();
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), c.coins);
        EXPECT_EQ(PlayerPrefs::HasKey("IsAgree"), c.agree);
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
}

} // namespace
