/*
 * Draws a weapon tile as in use, unlocked or locked and routes its press. Init stores the weapon
 * and both handlers, sets the state and binds an enabled button to OnSelectPress or OnUnlockPress;
 * RefreshUI later redraws from the catalogue and the store. A select press calls the handler, then
 * stores the weapon's id. An unlock press names the level needed, shows the coin offer, or unlocks
 * in the catalogue, calls the handler and redraws.
 */
#include "game/level/GameRewards.h"
#include "game/menus/WeaponButtonUI.h"
#include "game/prompts/Toast.h"

#include "engine/content/Fields.h"
#include "game/level/DataManager.h"
#include "game/prompts/RewardedOffer.h"
#include "game/prompts/HUDMgr.h"

using namespace engine;

void WeaponButtonUI::Reflect(Fields& f)
{
    f("usingObj", usingObj);
    f("unlockedObj", unlockedObj);
    f("lockedObj", lockedObj);
    f("adObj", adObj);
    f("coinObj", coinObj);
    f("unlockText", unlockText);
    f("iconImage", iconImage);
    f("button", button);
}

void WeaponButtonUI::SetState(bool usingState, bool unlockedState, bool lockedState)
{
    if (usingObj) usingObj->SetActive(usingState);
    if (unlockedObj) unlockedObj->SetActive(unlockedState);
    if (lockedObj) lockedObj->SetActive(lockedState);
}

void WeaponButtonUI::ShowLockedLabel(const WeaponData& data)
{
    if (!unlockText) return;
    auto show = [](const Ref<GameObject>& marker, bool on) {
        if (marker) marker->SetActive(on);
    };
    switch (data.unlockType) {
    case UnlockType::Ad:
        unlockText->text = "解锁";
        show(adObj, true);
        show(coinObj, false);
        break;
    case UnlockType::Coin:
        unlockText->text = std::to_string(data.unlockCost);
        show(adObj, false);
        show(coinObj, true);
        break;
    case UnlockType::Level:
        // For Level weapons unlockCost is a level number, not a price: 5 gives "第5关解锁".
        unlockText->text = "第" + std::to_string(data.unlockCost) + "关解锁";
        show(adObj, false);
        show(coinObj, false);
        break;
    }
}

void WeaponButtonUI::Init(const WeaponData& data, std::shared_ptr<WeaponDataSO> dataSO, bool isUnlocked, bool isUsing,
                          Handler select, Handler unlock)
{
    // Only the address is kept, so the caller must pass a record owned by dataSO, not a temporary.
    weaponData = &data;
    weaponDataSO = std::move(dataSO);
    onSelect = std::move(select);
    onUnlock = std::move(unlock);
    if (iconImage && data.icon) iconImage->sprite = data.icon;

    if (isUnlocked && isUsing) {
        SetState(true, false, false);
        // The weapon in use cannot be pressed; its earlier press handlers stay as they were.
        if (button) button->interactable = false;
        if (unlockText) unlockText->text = "";
    } else if (isUnlocked) {
        SetState(false, true, false);
        if (button) {
            button->interactable = true;
            // Init can run again on the same tile; without clearing, one press would also run the
            // bindings of earlier calls, such as OnUnlockPress from when it was locked.
            button->onClick.RemoveAll();
            button->onClick.Add(this, &WeaponButtonUI::OnSelectPress);
        }
        if (unlockText) unlockText->text = "";
    } else {
        SetState(false, false, true);
        ShowLockedLabel(data);
        if (button) {
            // A locked tile must take the unlock press even if it was the tile in use before.
            button->interactable = true;
            button->onClick.RemoveAll();
            button->onClick.Add(this, &WeaponButtonUI::OnUnlockPress);
        }
    }
}

bool WeaponButtonUI::CanUnlock(const WeaponData& data) const
{
    auto store = DataManager::Instance();
    if (!store) return false;
    switch (data.unlockType) {
    case UnlockType::Ad: return true;
    case UnlockType::Coin: return data.unlockCost >= 0 && store->Coin() >= data.unlockCost; // a negative price is refused
    // The level counts as reached on equality: unlockCost 5 passes at current level 5.
    case UnlockType::Level: return store->GetCurrentLevel() >= data.unlockCost;
    }
    return false;
}

void WeaponButtonUI::RefreshUI()
{
    if (!weaponData || !weaponDataSO) return;
    auto store = DataManager::Instance();
    if (!store) return;
    if (weaponDataSO->IsWeaponUnlocked(weaponData->id)) {
        bool inUse = weaponData->id == store->GetCurrentWeaponId();
        SetState(inUse, !inUse, false);
        if (unlockText) unlockText->text = "";
    } else {
        SetState(false, false, true);
        ShowLockedLabel(*weaponData);
    }
}

void WeaponButtonUI::OnSelectPress()
{
    if (!weaponData) return;
    // Bound before the handler runs, because that may call Init again and change weaponData; the
    // id stored below is then still that of the pressed weapon.
    const WeaponData& data = *weaponData;
    // A local copy: the handler redraws the gallery, which re-initialises this tile and its handlers.
    if (Handler select = onSelect) select(data);
    if (auto store = DataManager::Instance()) store->SetCurrentWeaponId(data.id);
}

void WeaponButtonUI::OnUnlockPress()
{
    if (!weaponData || !weaponDataSO) return;
    const WeaponData& data = *weaponData;
    if (!CanUnlock(data) && data.unlockType == UnlockType::Level) {
        // Coins cannot buy a level weapon: say where it unlocks instead of offering them.
        auto store = DataManager::Instance();
        int level = store ? store->GetCurrentLevel() : 1;
        Toast::showToast("到达第" + std::to_string(data.unlockCost) + "关解锁，当前第" + std::to_string(level) + "关",
                         ToastLength::LENGTH_LONG);
        return;
    }
    if (!CanUnlock(data)) {
        HUDMessage offer = CoinOffer();
        // The offer can outlive this tile, so the action captures a Ref and looks the tile up when
        // it runs instead of capturing this.
        Ref<WeaponButtonUI> self = this;
        // Taken out first, since the wrapper below replaces ConfirmAction and still has to call
        // the original after redrawing the tile.
        auto watch = std::move(offer.ConfirmAction);
        offer.ConfirmAction = [self, watch] {
            if (WeaponButtonUI* tile = self.Get()) tile->RefreshUI();
            watch();
        };
        HUDMgr::ShowHUD(offer);
        return;
    }
    // A refused unlock ends here, so the handler hears only of unlocks that succeeded.
    if (!weaponDataSO->UnlockWeapon(data.id)) return;
    if (Handler unlock = onUnlock) unlock(data);
    RefreshUI();
}
