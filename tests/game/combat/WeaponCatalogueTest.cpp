/*
 * Checks how weapons are looked up and unlocked in a small hand-built catalogue, then checks the
 * shipped weapon list and upgrade tables, and last how a level picks a table row. The catalogue
 * tests change coins, level and unlocked ids through the DataManager made in SetUp and read the
 * effect through the catalogue, which is never handed that store and finds it by itself. The store
 * must therefore exist before the catalogue is asked anything.
 */
#include "tests/support/TestApp.h"

#include "engine/content/Resources.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/combat/WeaponDataSO.h"
#include "game/level/DataManager.h"
#include "game/prompts/HUDMgr.h"
#include "tests/support/AdChain.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// app is declared first, so the world exists before SetUp creates the store in it, and it is
// destroyed last, after the catalogue.
struct Catalogue : ::testing::Test {
    TestApp app;
    DataManager* store = nullptr;
    WeaponDataSO weapons;
    void SetUp() override
    {
        store = GameObject::Create("DataManager")->AddComponent<DataManager>();
        auto add = [&](int id, UnlockType t, int cost) {
            WeaponData w;
            w.id = id;
            w.unlockType = t;
            w.unlockCost = cost;
            weapons.weapons.push_back(w);
        };
        add(1, UnlockType::Coin, 0);
        add(2, UnlockType::Coin, 300);
        add(3, UnlockType::Ad, 0);
        // For a Level weapon unlockCost is the level to reach, not a price: this one opens at
        // level 5.
        add(5, UnlockType::Level, 5);
        add(2, UnlockType::Level, 1); // a duplicate id: never reached
    }
};

TEST_F(Catalogue, CoinPriceEqualToTheBalanceIsPaidAndOneShortIsRefused)
{
    store->AddCoin(299);
    // The balance must be at least the price: 299 against 300 is refused and nothing is taken. One
    // more coin makes 300, which pays in full and leaves 0.
    EXPECT_FALSE(weapons.UnlockWeapon(2));
    EXPECT_EQ(store->Coin(), 299);
    EXPECT_FALSE(weapons.IsWeaponUnlocked(2));
    store->AddCoin(1);
    EXPECT_TRUE(weapons.UnlockWeapon(2));
    EXPECT_EQ(store->Coin(), 0);
    EXPECT_TRUE(weapons.IsWeaponUnlocked(2));
    // Id 1 is there from the store's first-start default; the purchase appends 2.
    EXPECT_EQ(store->GetUnlockedWeapons(), (std::vector<int>{1, 2}));
}

TEST_F(Catalogue, LevelWeaponsFollowTheLevelNotTheList)
{
    store->SetCurrentLevel(4);
    EXPECT_FALSE(weapons.IsWeaponUnlocked(5));
    EXPECT_FALSE(weapons.UnlockWeapon(5));
    store->SetCurrentLevel(5);
    EXPECT_TRUE(weapons.IsWeaponUnlocked(5)); // not in the list, unlocked all the same
    // Unlocking an open level weapon also succeeds, and afterwards the store answers for it
    // directly.
    EXPECT_TRUE(weapons.UnlockWeapon(5));
    EXPECT_TRUE(store->IsWeaponUnlocked(5));
}

TEST_F(Catalogue, VideoWeaponsStayLockedUntilTheVideoCompletes)
{
    // The player closes the video early (code 0).
    auto& peer = ads::StartChannelBuild(1, QZR::AdFrame::Platform::OppoApk, 0);
    // True here does not mean the weapon is owned, so a caller has to ask IsWeaponUnlocked before
    // using it.
    EXPECT_TRUE(weapons.UnlockWeapon(3)); // the offer was put to the player
    EXPECT_FALSE(weapons.IsWeaponUnlocked(3));
    // The prompt is up; confirming asks the OPPO channel for a video.
    HUDWnd* w = app.world().FindObjectOfType<HUDWnd>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->contentText->text, "是否观看广告获取飞镖皮肤？");
    w->confirmBtn->Click();
    EXPECT_EQ(ads::SentCount(peer, 105), 1);
    ads::DeliverReports(app);
    EXPECT_FALSE(weapons.IsWeaponUnlocked(3));
    w->cancleBtn->Click();
    // The extra frames would expose an unlock that arrives late, after the prompt is dismissed.
    app.Step(30);
    EXPECT_FALSE(weapons.IsWeaponUnlocked(3));
}

TEST_F(Catalogue, LookupsTakeTheFirstRecordAndMissingIdsAnswerNothing)
{
    // Order matters: the later record for id 2 opens at level 1, so choosing it would give the
    // weapon away without its price of 300.
    EXPECT_EQ(weapons.GetWeaponById(2)->unlockType, UnlockType::Coin);
    EXPECT_EQ(weapons.GetWeaponById(42), nullptr);
    EXPECT_FALSE(weapons.IsWeaponUnlocked(42));
    EXPECT_FALSE(weapons.UnlockWeapon(42));
    EXPECT_EQ(weapons.GetCurrentWeapon()->id, 1);
    // The store ignores a locked id as current weapon, so 9 is unlocked first. It has no record,
    // hence the null that callers must expect.
    store->UnlockWeapon(9);
    store->SetCurrentWeaponId(9);
    EXPECT_EQ(weapons.GetCurrentWeapon(), nullptr);
}

TEST(BuiltInContent, CatalogueAndTablesHaveWhatTheGameNeeds)
{
    TestApp app;
    auto weapons = Resources::Load<WeaponDataSO>("Data/Weapons");
    ASSERT_TRUE(weapons);
    EXPECT_GE(weapons->weapons.size(), 6u);
    ASSERT_NE(weapons->GetWeaponById(1), nullptr);
    // Starting at -1 lets a free weapon come first, since 0 > -1. After that two equal prices
    // fail, and so does a list not in price order.
    int ad = 0, level5 = 0, level10 = 0, lastPrice = -1;
    for (const auto& w : weapons->weapons) {
        EXPECT_TRUE(w.template_) << w.name;
        if (w.unlockType == UnlockType::Ad) ++ad;
        if (w.unlockType == UnlockType::Level && w.unlockCost == 5) ++level5;
        if (w.unlockType == UnlockType::Level && w.unlockCost == 10) ++level10;
        if (w.unlockType == UnlockType::Coin) {
            EXPECT_GT(w.unlockCost, lastPrice) << "coin prices rise";
            lastPrice = w.unlockCost;
        }
    }
    EXPECT_EQ(ad, 1);
    EXPECT_EQ(level5, 1);
    EXPECT_EQ(level10, 1);
    for (const char* path : {"Data/DamageTable", "Data/SizeTable"}) {
        auto t = Resources::Load<AttributeConfigSO>(path);
        ASSERT_TRUE(t) << path;
        EXPECT_GE(t->maxLevel, 5);
        // Rows are read by position, level n from row n - 1, so a maxLevel of 5 needs rows 0 to 4.
        ASSERT_GE(int(t->attributeConfigs.size()), t->maxLevel);
        for (size_t i = 1; i < t->attributeConfigs.size(); ++i) {
            EXPECT_GT(t->attributeConfigs[i].attributeValue, t->attributeConfigs[i - 1].attributeValue);
            EXPECT_GT(t->attributeConfigs[i].cost, t->attributeConfigs[i - 1].cost);
        }
    }
}

TEST(UpgradeTables, ReadByPositionWithLevelsFromOne)
{
    TestApp app;
    AttributeConfigSO t;
    t.name = "t";
    t.maxLevel = 2;
    t.attributeConfigs = {{1, 10.f, 0}, {2, 15.f, 100}};
    EXPECT_FLOAT_EQ(t.ValueAtLevel(1), 10.f);
    EXPECT_FLOAT_EQ(t.ValueAtLevel(2), 15.f);
    // Outside the table (a stored level the table does not cover): the nearest end row, never a
    // blade of size or damage 0, and one warning per table.
    struct Case {
        int level;
        float value;
    };
    // With two rows, 3 and 1000 end on the last one (15), 0 and -7 on the first (10).
    for (Case c : {Case{3, 15.f}, Case{1000, 15.f}, Case{0, 10.f}, Case{-7, 10.f}}) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(t.ValueAtLevel(c.level), c.value);
    }
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "no row for level 3; the last row is used"));
    // Four reads fell outside the table but only the first, level 3, was logged. Reordering the
    // cases changes the level named in the warning.
    EXPECT_EQ(app.log().Count("no row for level"), 1);
    // A table without rows has nothing to give.
    AttributeConfigSO empty;
    empty.name = "empty";
    EXPECT_FLOAT_EQ(empty.ValueAtLevel(1), 0.f);
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "empty: no rows"));
}

} // namespace
