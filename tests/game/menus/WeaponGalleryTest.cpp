// The weapon gallery of the real menu scene, opened from its button, on the authored catalogue:
// 1 free (coins, 0), 2 for 300 coins, 3 for 800 coins, 4 by video, 5 from level 5, 6 from level 10.
#include "tests/game/menus/MenuScene.h"

#include "game/level/DataManager.h"
#include "game/menus/WeaponGalleryUI.h"
#include "game/prompts/Toast.h"
#include "tests/support/AdChain.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Needs the menu loaded. A failed assertion inside Press leaves only Press, so the lookup still
// runs and the result can be null.
WeaponGalleryUI* OpenGallery(TestApp& app)
{
    menus::Press("TitlePanel/GalleryButton");
    app.Step();
    return World::Get().FindObjectOfType<WeaponGalleryUI>();
}

// Ids start at 1 and the list at 0, so weapon 4 is entry 3. This relies on the tiles being in id
// order. An id outside the list makes at() throw instead of reading past the end.
WeaponButtonUI* Tile(WeaponGalleryUI* gallery, int weaponId)
{
    return gallery->buttonUIs.at(size_t(weaponId - 1)).Get();
}

enum class State { Using, Unlocked, Locked };
// The three flags add up as 0 or 1 each, so a sum other than 1 means no marker or overlapping
// ones. The check doesn't stop the test: a state is still returned, with Using taking precedence
// over Unlocked.
State StateOf(WeaponButtonUI* tile)
{
    int shown = tile->usingObj->activeSelf() + tile->unlockedObj->activeSelf() + tile->lockedObj->activeSelf();
    EXPECT_EQ(shown, 1) << "exactly one state marker";
    return tile->usingObj->activeSelf() ? State::Using : tile->unlockedObj->activeSelf() ? State::Unlocked : State::Locked;
}

TEST(WeaponGallery, NewPlayerSeesWeaponOneInUseAndHowEachOtherUnlocks)
{
    TestApp app;
    menus::StartMenu(app);
    WeaponGalleryUI* gallery = OpenGallery(app);
    ASSERT_NE(gallery, nullptr);
    // Stops here on a wrong count, since the lookups below go up to id 6.
    ASSERT_EQ(gallery->buttonUIs.size(), 6u);

    WeaponButtonUI* first = Tile(gallery, 1);
    EXPECT_EQ(StateOf(first), State::Using);
    EXPECT_FALSE(first->button->interactable);
    EXPECT_TRUE(first->iconImage->sprite); // the catalogue's icon

    struct Case {
        int id;
        const char* label;
        bool coinMarker, adMarker;
    };
    // The label and markers follow the way of unlocking: a price with the coin marker, a video
    // with the ad marker, a level with neither. Locked tiles stay clickable because the press is
    // what buys, offers or explains.
    for (Case c : {Case{2, "300", true, false}, Case{3, "800", true, false}, Case{4, "解锁", false, true},
                   Case{5, "第5关解锁", false, false}, Case{6, "第10关解锁", false, false}}) {
        SCOPED_TRACE(c.id);
        WeaponButtonUI* tile = Tile(gallery, c.id);
        EXPECT_EQ(StateOf(tile), State::Locked);
        EXPECT_EQ(tile->unlockText->text, c.label);
        EXPECT_EQ(tile->coinObj->activeSelf(), c.coinMarker);
        EXPECT_EQ(tile->adObj->activeSelf(), c.adMarker);
        EXPECT_TRUE(tile->button->interactable);
    }
}

TEST(WeaponGallery, ACoinWeaponIsBoughtWithExactlyItsPriceOrOffersCoinsWhenShort)
{
    struct Case {
        int coins;
        bool bought;
    };
    // Weapon 2 costs 300. With 250 the purchase is refused and nothing is spent; with 300 the
    // balance ends at exactly 0, so having just the price is enough.
    for (Case c : {Case{250, false}, Case{300, true}}) {
        SCOPED_TRACE(c.coins);
        TestApp app;
        ads::StartChannelBuild();
        menus::StartMenu(app, [&] { PlayerPrefs::SetInt("Coin", c.coins); });
        WeaponGalleryUI* gallery = OpenGallery(app);
        Tile(gallery, 2)->button->Click();
        auto store = DataManager::Instance();
        if (c.bought) {
            EXPECT_EQ(store->Coin(), 0);
            // The unlocked ids are kept as one comma-separated text, and buying also equips, so
            // weapon 1 drops from Using to Unlocked.
            EXPECT_EQ(PlayerPrefs::GetString("UnlockedWeapons"), "1,2");
            EXPECT_EQ(PlayerPrefs::GetInt("CurrentWeaponId"), 2);
            EXPECT_EQ(StateOf(Tile(gallery, 2)), State::Using);
            EXPECT_EQ(StateOf(Tile(gallery, 1)), State::Unlocked);
            EXPECT_EQ(menus::ShownPrompt(), nullptr);
        } else {
            EXPECT_EQ(store->Coin(), 250);
            EXPECT_EQ(StateOf(Tile(gallery, 2)), State::Locked);
            HUDWnd* offer = menus::ShownPrompt();
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->contentText->text, "是否观看广告获取500个金币？");
            offer->confirmBtn->Click();
            ads::DeliverReports(app);
            // 250 plus the 500 from the video gives 750. That would cover the price of 300, yet
            // the tile must stay locked.
            EXPECT_EQ(store->Coin(), 750);
            EXPECT_EQ(StateOf(Tile(gallery, 2)), State::Locked); // coins only; buying takes a press
        }
    }
}

// Coins cannot unlock a level weapon: its press says at which level it unlocks, with no offer.
TEST(WeaponGallery, ALevelWeaponAboveTheLevelSaysWhereItUnlocksAndOnceReachedCanBeEquipped)
{
    TestApp app;
    // Level 5 sits exactly on weapon 5's threshold and below weapon 6's threshold of 10, so one
    // start covers both outcomes.
    menus::StartMenu(app, [] { PlayerPrefs::SetInt("CurrentLevel", 5); });
    WeaponGalleryUI* gallery = OpenGallery(app);

    Tile(gallery, 6)->button->Click(); // level 10 needed
    EXPECT_EQ(menus::ShownPrompt(), nullptr);
    Toast* toast = World::Get().FindObjectOfType<Toast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->toastText->text, "到达第10关解锁，当前第5关");
    EXPECT_EQ(StateOf(Tile(gallery, 6)), State::Locked);

    WeaponButtonUI* reached = Tile(gallery, 5);
    EXPECT_EQ(StateOf(reached), State::Unlocked); // shown unlocked although not in the stored list
    // Equipping works from the level reached alone, without a purchase or a prompt first.
    reached->button->Click();
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentWeaponId"), 5);
    EXPECT_EQ(StateOf(reached), State::Using);
}

TEST(WeaponGallery, AVideoWeaponStaysLockedUntilTheVideoIsWatched)
{
    TestApp app;
    ads::StartChannelBuild();
    menus::StartMenu(app);
    WeaponGalleryUI* gallery = OpenGallery(app);
    WeaponButtonUI* tile = Tile(gallery, 4);
    tile->button->Click();
    HUDWnd* offer = menus::ShownPrompt();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->contentText->text, "是否观看广告获取飞镖皮肤？");
    EXPECT_EQ(StateOf(tile), State::Locked);
    // The progress is checked as well as the tile, since the marker on screen and the stored
    // unlock are separate things.
    EXPECT_FALSE(DataManager::Instance()->IsWeaponUnlocked(4));

    offer->confirmBtn->Click();
    // Agreeing to the offer is not enough; the unlock is stored once the reports are delivered.
    EXPECT_FALSE(DataManager::Instance()->IsWeaponUnlocked(4));
    ads::DeliverReports(app);
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedWeapons"), "1,4");
    DataManager::Instance()->AddCoin(5); // the next redraw shows it
    EXPECT_EQ(StateOf(tile), State::Unlocked);
    tile->button->Click();
    // Unlocking by video doesn't equip the weapon. It takes this second press, unlike a coin
    // purchase, which does both.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentWeaponId"), 4);
}

} // namespace

namespace {

// Unlike the test before, no coins are added after the video, so the redraw has to come from the
// unlock itself.
TEST(WeaponGallery, AVideoWeaponIsRedrawnUnlockedWhenItsVideoCompletesAndThenEquipsWithoutAPrompt)
{
    TestApp app;
    ads::StartChannelBuild();
    menus::StartMenu(app);
    WeaponGalleryUI* gallery = OpenGallery(app);
    WeaponButtonUI* tile = Tile(gallery, 4);
    tile->button->Click();
    HUDWnd* offer = menus::ShownPrompt();
    ASSERT_NE(offer, nullptr);
    offer->confirmBtn->Click();
    ads::DeliverReports(app);
    // No other change of the progress is needed for the tile to show it.
    EXPECT_EQ(StateOf(tile), State::Unlocked);
    // The offer is closed and given 30 steps to disappear. Otherwise the prompt check after the
    // next press couldn't tell a leftover window from a new one.
    offer->CloseWnd();
    app.Step(30);
    ASSERT_EQ(menus::ShownPrompt(), nullptr);
    tile->button->Click();
    EXPECT_EQ(menus::ShownPrompt(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentWeaponId"), 4);
    EXPECT_EQ(StateOf(tile), State::Using);
}

} // namespace
