/*
 * Checks the saved player state: DataManager keeps coins, level, weapon ids and weapon levels in
 * PlayerPrefs, and these tests compare what its getters return with what is stored. Each test that
 * needs a store builds a TestApp first and then creates one in that world, so the order app,
 * seeded prefs, store matters. Coin changes are followed through OnCoinChanged, both by a
 * recording listener and by the CoinUI label. Rewards go through the static PayReward, which has
 * to work with and without a store in the scene.
 */
#include "tests/support/TestApp.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/level/CoinUI.h"
#include "game/level/DataManager.h"
#include "game/level/GameRewards.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Records each raised balance along with what PlayerPrefs held at that moment, so a test can tell
// a save made before the event from one made after. The fallback of -1 marks a missing key, which
// a balance of 0 could not.
class CoinListener : public Component {
    ENGINE_COMPONENT(CoinListener)
public:
    std::vector<int> seen;
    std::vector<int> storedWhenCalled;
    void OnCoin(int v)
    {
        seen.push_back(v);
        storedWhenCalled.push_back(PlayerPrefs::GetInt("Coin", -1));
    }
};

DataManager* MakeStore() { return GameObject::Create("DataManager")->AddComponent<DataManager>(); }

TEST(DataManager, FirstStartDefaults)
{
    TestApp app;
    DataManager* d = MakeStore();
    EXPECT_EQ(DataManager::Instance().Get(), d);
    EXPECT_EQ(d->GetCurrentLevel(), 1);
    EXPECT_EQ(d->GetWeaponDamageLevel(), 1);
    EXPECT_EQ(d->GetWeaponSizeLevel(), 1);
    EXPECT_EQ(d->GetCurrentWeaponId(), 1);
    EXPECT_EQ(d->Coin(), 0);
    EXPECT_EQ(d->GetUnlockedWeapons(), std::vector<int>{1});
}

TEST(DataManager, UnlockedListParsing)
{
    struct Case {
        const char* stored;
        std::vector<int> ids;
    };
    // Entries that are not whole numbers are skipped and the rest keep their order: " 2,x,5" gives
    // 2 and 5. Duplicates stay, "3.5" is dropped rather than cut to 3, and 99999999999, too big
    // for a 32-bit int, is dropped rather than clamped.
    const Case cases[] = {
        {"", {}}, {"1,,3", {1, 3}}, {" 2,x,5", {2, 5}}, {"1,1", {1, 1}}, {"+4, -2 ,", {4, -2}},
        {"99999999999,7", {7}}, {"3.5,8", {8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(DataManager::ParseIdList(c.stored), c.ids);
    }
    EXPECT_EQ(DataManager::FormatIdList({1, 3}), "1,3");
    EXPECT_EQ(DataManager::FormatIdList({}), "");

    TestApp app;
    PlayerPrefs::SetString("UnlockedWeapons", " 2,x,5");
    EXPECT_EQ(MakeStore()->GetUnlockedWeapons(), (std::vector<int>{2, 5}));
}

TEST(DataManager, CoinRuleWritesThenRaises)
{
    TestApp app;
    DataManager* d = MakeStore();
    auto* l = GameObject::Create("l")->AddComponent<CoinListener>();
    d->OnCoinChanged.Add(l, &CoinListener::OnCoin);

    // With a balance of 0, adding nothing, a refused spend and a spend of 0 must neither raise the
    // event nor create the key.
    d->AddCoin(0);
    EXPECT_FALSE(d->SpendCoin(1));
    EXPECT_TRUE(d->SpendCoin(0));
    EXPECT_TRUE(l->seen.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));

    d->AddCoin(500);
    EXPECT_EQ(l->seen, std::vector<int>{500});
    EXPECT_EQ(l->storedWhenCalled, std::vector<int>{500}); // saved before the handlers run
    EXPECT_TRUE(d->SpendCoin(500));
    EXPECT_EQ(d->Coin(), 0);
    EXPECT_EQ(l->seen, (std::vector<int>{500, 0}));

    // A destroyed listener is dropped, never called.
    Destroy(l->gameObject());
    app.Step();
    d->AddCoin(5);
    EXPECT_EQ(d->OnCoinChanged.Count(), 0u);
}

TEST(DataManager, ChangesAreSavedAtOnceAndSurviveARestart)
{
    TestApp app;
    DataManager* d = MakeStore();
    d->AddCoin(120);
    d->SetCurrentLevel(7);
    d->UnlockWeapon(3);
    // The second unlock must add nothing: the stored list checked at the end is "1,3", not
    // "1,3,3".
    d->UnlockWeapon(3);
    d->SetCurrentWeaponId(4); // locked: ignored
    d->SetCurrentWeaponId(3);
    d->SetWeaponDamageLevel(2);
    // Nothing here calls PlayerPrefs::Save, so what the new store reads must have been saved by
    // the setters themselves.
    app.Restart();
    DataManager* again = MakeStore();
    EXPECT_EQ(again->Coin(), 120);
    EXPECT_EQ(again->GetCurrentLevel(), 7);
    EXPECT_EQ(again->GetUnlockedWeapons(), (std::vector<int>{1, 3}));
    EXPECT_EQ(again->GetCurrentWeaponId(), 3);
    EXPECT_EQ(again->GetWeaponDamageLevel(), 2);
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedWeapons"), "1,3");
}

TEST(DataManager, ResetAllDataKeepsCoins)
{
    TestApp app;
    DataManager* d = MakeStore();
    d->AddCoin(30);
    d->SetCurrentLevel(9);
    d->ResetAllData();
    EXPECT_EQ(d->Coin(), 30);
    EXPECT_EQ(d->GetCurrentLevel(), 1);
    // A reset does not lead back to the first-start state: the weapon id is 0 and the list {0},
    // where a fresh store has 1 and {1}.
    EXPECT_EQ(d->GetCurrentWeaponId(), 0);
    EXPECT_EQ(d->GetUnlockedWeapons(), std::vector<int>{0});
}

} // namespace

namespace {

TEST(DataManager, AWatchedVideosRewardIsPaidInOneDurableSaveWithOrWithoutAStoreInTheScene)
{
    struct Case {
        QZR::AdFrame::Reward reward;
        const char* key;
        std::string stored; // after paying on top of 100 coins, 3 energy and weapons "1"
    };
    const Case cases[] = {
        {GameRewards::Coins(500), "Coin", "600"},
        {GameRewards::DoubledLevelReward(40), "Coin", "140"},
        {GameRewards::Energy(10), "power", "13"},
        {GameRewards::Weapon(4), "UnlockedWeapons", "1,4"},
    };
    for (const Case& c : cases)
        for (bool inScene : {true, false}) {
            SCOPED_TRACE(c.reward.Json() + (inScene ? " with a store" : " without a store"));
            TestApp app;
            PlayerPrefs::SetInt("Coin", 100);
            PlayerPrefs::SetInt("power", 3);
            // Committed before the hook is set, so the seeding is not counted among the commits of
            // the payment.
            PlayerPrefs::Save();
            DataManager* store = inScene ? MakeStore() : nullptr;
            std::vector<std::string> paid;
            if (store) store->OnRewardPaid.Add([&](const QZR::AdFrame::Reward& r) { paid.push_back(r.kind); });
            int commits = 0;
            PlayerPrefs::SetCommitHook([&] { ++commits; });
            EXPECT_TRUE(DataManager::PayReward(c.reward));
            // The hook holds a reference to the local counter, so it is removed before that goes
            // out of scope.
            PlayerPrefs::SetCommitHook(nullptr);
            EXPECT_EQ(commits, 1);
            std::string key = c.key;
            EXPECT_EQ(key == "UnlockedWeapons" ? PlayerPrefs::GetString(c.key) : std::to_string(PlayerPrefs::GetInt(c.key)), c.stored);
            if (store) {
                EXPECT_EQ(paid, std::vector<std::string>{c.reward.kind});
                if (key == "Coin") EXPECT_EQ(std::to_string(store->Coin()), c.stored);
            }
        }
    TestApp app;
    EXPECT_FALSE(DataManager::PayReward(GameRewards::DoubleBlade())); // the shell's, not the store's
    EXPECT_FALSE(DataManager::PayReward({"gems", 5}));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "DataManager: a reward of kind \"gems\" is not kept here, not paid"));
}

TEST(CoinUI, ShowsTheBalanceAndFollowsIt)
{
    TestApp app;
    DataManager* d = MakeStore();
    // Added before the label exists, so the "70" must come from reading the balance, while the
    // later "570" follows from the change.
    d->AddCoin(70);
    World::Get().BeginConstruction();
    GameObject* go = GameObject::Create("CoinLabel");
    auto* label = go->AddComponent<engine::Text>();
    auto* coins = go->AddComponent<CoinUI>();
    coins->coinText = label;
    World::Get().EndConstruction();
    app.Step();
    EXPECT_EQ(label->text, "70");
    d->AddCoin(500);
    EXPECT_EQ(label->text, "570");
    // A label that is gone is never called again.
    Destroy(go);
    app.Step();
    d->AddCoin(1);
    EXPECT_EQ(d->OnCoinChanged.Count(), 0u);
}

} // namespace
