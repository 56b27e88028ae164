// Every video offer of the game, taken in the executable as a player takes it on a channel build
// (a VIVO store installation simulated beside it): a video watched to the end pays its offer
// once, although the Android side repeats its report, and a closed video pays nothing.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using engine::PlayerPrefs;

namespace {

const std::string AGREE = " --press /QZR/Canvas/pag_Protocol/Panel/pag_btn/btn_ok";
const std::string CONFIRM = " --press /HUDParent/HUDWnd/Window/ConfirmButton";
const std::string TO_GAME = " --press /Canvas/TitlePanel/StartSelectButton --press /Canvas/SelectPanel/LevelModeButton";

// The first level's coins, as the level catalogue gives them.
int FirstLevelReward()
{
    std::ifstream in("assets/Data/Levels.json");
    return nlohmann::json::parse(in).at("levels").at(0).at("reward").get<int>();
}

struct Offer {
    const char* name;
    std::string args; // after the agreement
    std::vector<std::pair<const char*, int>> stored;
    // What the saved progress holds after the run: watched to the end, and closed early.
    std::string (*read)();
    std::string watched;
    std::string closed;
};

std::string Coins() { return std::to_string(PlayerPrefs::GetInt("Coin")); }
std::string Power() { return std::to_string(PlayerPrefs::GetInt("power")); }
// Whether the video blade (id 4) is among the unlocked ones ("1,4").
std::string VideoBlade()
{
    std::string list = "," + PlayerPrefs::GetString("UnlockedWeapons") + ",";
    return list.find(",4,") != std::string::npos ? "unlocked" : "locked";
}

void PrintTo(const Offer& o, std::ostream* os) { *os << o.name; }

class VideoOfferRun : public ::testing::TestWithParam<Offer> {};

// Runs the offer on a fresh installation whose video report is `reply`; the saved value after it.
std::string Take(const Offer& o, const std::string& reply, const char* ending)
{
    std::string dir = TestApp::MakeTempDir();
    std::ofstream(dir + "/peer.json") << R"({"channel": 2, "serverType": "public_server", "company": "c", "contact": "1",
        "replies": {"201": {"code": 1, "delay": 0.2}, "202": {"code": 1, "delay": 0.2}, "205": )"
                                      << reply << "}}";
    std::string data = dir + "/data";
    if (!o.stored.empty()) {
        EXPECT_TRUE(PlayerPrefs::Open(data));
        for (auto& [key, value] : o.stored) PlayerPrefs::SetInt(key, value);
        PlayerPrefs::Close();
    }
    GameRun r = RunGame("--headless --summary --seed 3 --android " + dir + "/peer.json --data-dir " + data + AGREE + o.args);
    EXPECT_EQ(r.exitCode, 0) << r.LastLine();
    // The video was asked for exactly once.
    std::string summary = r.LastLine();
    size_t first = summary.find(",205");
    EXPECT_NE(first, std::string::npos) << summary;
    EXPECT_EQ(summary.find(",205", first + 1), std::string::npos) << summary;
    // The summary tells how the one request ended and what it paid.
    auto run = nlohmann::json::parse(summary, nullptr, false);
    EXPECT_TRUE(run.is_object()) << summary;
    if (run.is_object()) {
        auto requests = run.value("videoRequests", nlohmann::json::array());
        auto rewards = run.value("rewards", nlohmann::json::array());
        EXPECT_EQ(requests.size(), 1u) << summary;
        if (!requests.empty()) EXPECT_EQ(requests[0]["ending"], ending) << summary;
        EXPECT_EQ(rewards.size(), std::string(ending) == "paid" ? 1u : 0u) << summary;
        if (!rewards.empty() && !requests.empty()) {
            EXPECT_EQ(rewards[0]["serial"], requests[0]["serial"]);
            EXPECT_EQ(rewards[0]["offer"], requests[0]["offer"]);
            EXPECT_TRUE(rewards[0]["reward"].is_object()) << summary;
        }
    }
    EXPECT_TRUE(PlayerPrefs::Open(data));
    std::string value = o.read();
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    return value;
}

TEST_P(VideoOfferRun, AWatchedVideoPaysOnceAClosedOneNothing)
{
    const Offer& o = GetParam();
    EXPECT_EQ(Take(o, R"({"code": 1, "delay": 0.3, "repeat": 3, "interval": 0.2})", "paid"), o.watched);
    EXPECT_EQ(Take(o, R"({"code": 0, "delay": 0.3})", "closed"), o.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Offers, VideoOfferRun,
    ::testing::Values(
        // Not enough coins for an upgrade: 500 coins for a video.
        Offer{"UpgradeCoinOffer", " --seconds 12 --press /Canvas/TitlePanel/UpgradeArea/DamageUpgrade" + CONFIRM, {}, Coins, "500",
              "0"},
        // The coin button on the game's top bar, in a level.
        Offer{"GameCoinOffer",
              " --seconds 16" + TO_GAME + " --press /Canvas/MainUI/StartButton --press /Canvas/HUD/TopBar/CoinAddButton" + CONFIRM, {}, Coins,
              "500", "0"},
        // The same button on the start overlay, before the level.
        Offer{"GameCoinOfferBeforeTheLevel", " --seconds 16" + TO_GAME + " --press /Canvas/HUD/TopBar/CoinAddButton" + CONFIRM, {},
              Coins, "500", "0"},
        // Energy below the top: ten points for a video.
        Offer{"EnergyRefill", " --seconds 12 --press /Canvas/EnergyPanel/PowerTag/add --press /Canvas/EnergyPanel/PowerAdd/BtnYes",
              {{"power", 5}}, Power, "15", "5"},
        // The gallery's video blade.
        Offer{"VideoWeapon",
              " --seconds 12 --press /Canvas/TitlePanel/GalleryButton --press /Canvas/WeaponGallery/Dialog/Grid/Weapon4" + CONFIRM,
              {}, VideoBlade, "unlocked", "locked"}),
    [](const ::testing::TestParamInfo<Offer>& i) { return std::string(i.param.name); });

// The win panel's double reward on the first level (autoplay wins it and the next one) pays the
// level's coins once more, on top of what the same run without the video earns.
TEST(VideoOfferRunDouble, TheDoubleRewardPaysTheLevelsCoinsOnceMore)
{
    Offer o{"DoubleReward", " --frames 20000 --autoplay --levels 2" + TO_GAME + " --press /Canvas/EndUI/WinObj/DoubleRewardButton",
            {}, Coins, "", ""};
    int watched = std::stoi(Take(o, R"({"code": 1, "delay": 0.3, "repeat": 3, "interval": 0.2})", "paid"));
    int closed = std::stoi(Take(o, R"({"code": 0, "delay": 0.3})", "closed"));
    EXPECT_GT(closed, 0);
    EXPECT_EQ(watched, closed + FirstLevelReward());
}

} // namespace
