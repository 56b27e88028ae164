/*
 * Draws one upgrade track from the progress store and sells its next level. Start takes the level
 * cap from the table, draws once and subscribes Refresh to coin changes, so coins gained or spent
 * elsewhere also update the button. OnUpgradeClick reads level and price again instead of relying
 * on what was drawn, then either buys or shows the coin offer.
 */
#include "game/menus/UpgradeButtonUI.h"

#include "engine/content/Fields.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/level/DataManager.h"
#include "game/level/GameRewards.h"
#include "game/prompts/HUDMgr.h"
#include "game/prompts/RewardedOffer.h"

using namespace engine;

void UpgradeButtonUI::Reflect(Fields& f)
{
    f("upgradeType", upgradeType);
    f("costText", costText);
    f("costBar", costBar);
    f("tipText", tipText);
    f("levelText", levelText);
    f("notEnoughObj", notEnoughObj);
    f("maxLevel", maxLevel);
    f("attributeConfigSO", attributeConfigSO);
}

void UpgradeButtonUI::Start()
{
    // Must come before Refresh, which compares the level with maxLevel to choose between the price
    // and the top-level text.
    if (attributeConfigSO) maxLevel = attributeConfigSO->maxLevel;
    Refresh();
    if (auto store = DataManager::Instance()) store->OnCoinChanged.AddLambda(this, [this](int) { Refresh(); });
}

int UpgradeButtonUI::GetCurrentLevel() const
{
    auto store = DataManager::Instance();
    if (!store) return 1;
    return upgradeType == UpgradeType::Damage ? store->GetWeaponDamageLevel() : store->GetWeaponSizeLevel();
}

void UpgradeButtonUI::SetCurrentLevel(int level)
{
    auto store = DataManager::Instance();
    if (!store) return;
    if (upgradeType == UpgradeType::Damage)
        store->SetWeaponDamageLevel(level);
    else
        store->SetWeaponSizeLevel(level);
}

int UpgradeButtonUI::GetUpgradeCost(int level) const
{
    if (!attributeConfigSO) return 9999;
    const auto& rows = attributeConfigSO->attributeConfigs;
    // Row L describes level L + 1, so it holds the price of leaving level L.
    if (level >= 0 && size_t(level) < rows.size()) return rows[size_t(level)].cost;
    // With three rows, level 2 costs rows[2].cost, while level 3 has no row and costs 9999.
    return 9999;
}

void UpgradeButtonUI::Refresh()
{
    int level = GetCurrentLevel();
    int price = GetUpgradeCost(level);
    auto store = DataManager::Instance();
    if (levelText) levelText->text = "Lv." + std::to_string(level);
    if (costBar) costBar->SetActive(level < maxLevel);
    if (level < maxLevel) {
        if (tipText) tipText->text = "升级";
        // A negative price is refused (reported when the table loaded).
        if (costText) costText->text = price < 0 ? "—" : std::to_string(price);
        // Without a store or with a refused price the marker stays hidden; at price 100 it shows
        // for 99 coins and hides for 100.
        if (notEnoughObj) notEnoughObj->SetActive(store && price >= 0 && store->Coin() < price);
    } else {
        if (tipText) tipText->text = "已满级";
        if (costText) costText->text = "";
        if (notEnoughObj) notEnoughObj->SetActive(false);
    }
}

void UpgradeButtonUI::OnUpgradeClick()
{
    int level = GetCurrentLevel();
    int price = GetUpgradeCost(level);
    // A negative price has to stop here, because a balance of 0 would pass the coin test below for
    // a price of -1.
    if (level >= maxLevel || price < 0) return;
    auto store = DataManager::Instance();
    if (!store) return;
    if (store->Coin() >= price) {
        // Coins spent and level raised in one durable save.
        PlayerPrefs::Transaction([&] {
            // The level goes up only when SpendCoin reports success, so a refused spend gives no
            // free level.
            if (store->SpendCoin(price)) SetCurrentLevel(level + 1);
        });
        // If the coin change redraws during SpendCoin, it still sees the old level; this call
        // draws the new one.
        Refresh();
        return;
    }
    if (notEnoughObj) notEnoughObj->SetActive(true);
    HUDMgr::ShowHUD(CoinOffer());
}
