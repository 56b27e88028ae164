// The damage and size upgrade buttons of the real menu scene (tables Data/DamageTable and
// Data/SizeTable: 8 levels, the price of leaving level L is row L, 100 for level 1, 200 for level 2).
#include "tests/game/menus/MenuScene.h"

#include "game/level/DataManager.h"
#include "engine/prefs/PrefsStore.h"
#include "game/menus/UpgradeButtonUI.h"
#include "tests/support/AdChain.h"

#include <gtest/gtest.h>

using namespace engine;
using menus::TextAt;

namespace {

const char* DAMAGE = "TitlePanel/UpgradeArea/DamageUpgrade";
const char* SIZE = "TitlePanel/UpgradeArea/SizeUpgrade";

std::string At(const char* button, const char* child) { return TextAt(std::string(button) + "/" + child); }
bool MarkerShown(const char* button) { return menus::UI(std::string(button) + "/NotEnough")->activeSelf(); }

TEST(UpgradeButton, NewPlayerSeesLevelOneThePriceOfLevelTwoAndTheShortMarker)
{
    TestApp app;
    menus::StartMenu(app);
    for (const char* b : {DAMAGE, SIZE}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(At(b, "TipText"), "升级");
        EXPECT_EQ(At(b, "LevelText"), "Lv.1");
        EXPECT_EQ(At(b, "Cost/CostText"), "100");
        EXPECT_TRUE(MarkerShown(b));
    }
}

TEST(UpgradeButton, BuyingSpendsTheCoinsThenAShortBalanceOffersCoinsForAVideo)
{
    TestApp app;
    ads::StartChannelBuild();
    menus::StartMenu(app, [] { PlayerPrefs::SetInt("Coin", 100); });
    EXPECT_FALSE(MarkerShown(DAMAGE));

    menus::Press(DAMAGE);
    EXPECT_EQ(DataManager::Instance()->Coin(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponDamageLevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponSizeLevel"), 1); // the other track is untouched
    EXPECT_EQ(At(DAMAGE, "LevelText"), "Lv.2");
    EXPECT_EQ(At(DAMAGE, "Cost/CostText"), "200");
    EXPECT_TRUE(MarkerShown(SIZE)); // the coin change redrew the other button too

    menus::Press(DAMAGE);
    HUDWnd* offer = menus::ShownPrompt();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->contentText->text, "是否观看广告获取500个金币？");
    EXPECT_EQ(offer->confirmText->text, "观看");
    EXPECT_EQ(offer->cancelText->text, "返回");
    EXPECT_TRUE(offer->closeBtn->interactable); // the × closes the offer
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponDamageLevel"), 2);

    offer->confirmBtn->Click();
    EXPECT_EQ(DataManager::Instance()->Coin(), 0); // nothing until the video is watched
    ads::DeliverReports(app);
    EXPECT_EQ(DataManager::Instance()->Coin(), 500);
    EXPECT_FALSE(MarkerShown(DAMAGE));
    EXPECT_FALSE(MarkerShown(SIZE));
    EXPECT_EQ(At(DAMAGE, "LevelText"), "Lv.2"); // coins only; the level waits for a press
}

TEST(UpgradeButton, AtTheTopLevelItShowsFullAndIgnoresPresses)
{
    TestApp app;
    menus::StartMenu(app, [] {
        PlayerPrefs::SetInt("WeaponSizeLevel", 8);
        PlayerPrefs::SetInt("Coin", 99999);
    });
    EXPECT_EQ(At(SIZE, "TipText"), "已满级");
    EXPECT_EQ(At(SIZE, "LevelText"), "Lv.8");
    EXPECT_EQ(At(SIZE, "Cost/CostText"), "");
    EXPECT_FALSE(menus::UI(std::string(SIZE) + "/Cost")->activeSelf()) << "no empty price bar";
    EXPECT_TRUE(menus::UI(std::string(DAMAGE) + "/Cost")->activeSelf()); // the other track still has a price
    EXPECT_FALSE(MarkerShown(SIZE));
    menus::Press(SIZE);
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponSizeLevel"), 8);
    EXPECT_EQ(DataManager::Instance()->Coin(), 99999);
    EXPECT_EQ(menus::ShownPrompt(), nullptr);
}

TEST(UpgradeButton, PriceComesFromTheRowAfterTheLevelOr9999)
{
    TestApp app;
    auto* go = GameObject::Create("Upgrade");
    go->AddComponent<DataManager>();
    auto* button = go->AddComponent<UpgradeButtonUI>();
    EXPECT_EQ(button->GetUpgradeCost(1), 9999); // no table
    auto table = std::make_shared<AttributeConfigSO>();
    table->maxLevel = 5;
    table->attributeConfigs = {{1, 10.f, 100}, {2, 15.f, 200}, {3, 20.f, 300}};
    button->attributeConfigSO = table;
    struct Case {
        int level, price;
    };
    for (Case c : {Case{0, 100}, Case{1, 200}, Case{2, 300}, Case{3, 9999}, Case{4, 9999}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(button->GetUpgradeCost(c.level), c.price);
    }
    app.Step();
    EXPECT_EQ(button->maxLevel, 5); // taken from the table at start
}

} // namespace

namespace {

// One purchase, one durable save: at no moment are the coins spent on disk without the level.
TEST(UpgradeButton, APurchaseSavesTheCoinsAndTheLevelInOneCommit)
{
    TestApp app;
    menus::StartMenu(app, [] { PlayerPrefs::SetInt("Coin", 150); });
    int checks = 0;
    DataManager::Instance()->OnCoinChanged.AddLambda(DataManager::Instance().Get(), [&](int coin) {
        ++checks;
        EXPECT_EQ(coin, 50);
        EXPECT_EQ(CommittedInt("Coin"), 150); // not yet committed alone
    });
    menus::Press(DAMAGE);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(CommittedInt("Coin"), 50);
    EXPECT_EQ(CommittedInt("WeaponDamageLevel"), 2);
}

} // namespace
