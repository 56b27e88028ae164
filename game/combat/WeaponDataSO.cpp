#include "game/combat/WeaponDataSO.h"

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/level/DataManager.h"
#include "game/prompts/HUDMgr.h"
#include "game/prompts/RewardedOffer.h"
#include "game/level/GameRewards.h"

#include <set>

const WeaponData* WeaponDataSO::GetWeaponById(int id) const
{
    // The result points into `weapons`, so it is good only until that vector changes.
    for (const auto& w : weapons)
        if (w.id == id) return &w;
    return nullptr;
}

const WeaponData* WeaponDataSO::GetCurrentWeapon() const
{
    // A catalogue is read where no progress store runs too (a scene of its own, a tool).
    auto store = DataManager::Instance();
    return store ? GetWeaponById(store->GetCurrentWeaponId()) : nullptr;
}

bool WeaponDataSO::IsWeaponUnlocked(int weaponId) const
{
    const WeaponData* w = GetWeaponById(weaponId);
    if (!w) return false;
    auto store = DataManager::Instance();
    switch (w->unlockType) {
    case UnlockType::Ad:
    case UnlockType::Coin: return store->IsWeaponUnlocked(weaponId);
    // For Level the cost is a level number: with unlockCost 5 the weapon is locked at level 4 and
    // open from level 5, with no stored unlock needed.
    case UnlockType::Level: return store->GetCurrentLevel() >= w->unlockCost;
    }
    return false;
}

bool WeaponDataSO::UnlockWeapon(int weaponId)
{
    const WeaponData* w = GetWeaponById(weaponId);
    if (!w) return false;
    auto store = DataManager::Instance();
    switch (w->unlockType) {
    case UnlockType::Coin:
        // A negative price (reported at load) would pay the player: such a weapon is not sold.
        if (w->unlockCost < 0 || store->Coin() < w->unlockCost) return false;
        // Paid and unlocked in one durable save.
        engine::PlayerPrefs::Transaction([&] {
            if (store->SpendCoin(w->unlockCost)) store->UnlockWeapon(weaponId);
        });
        return true;
    case UnlockType::Level:
        if (store->GetCurrentLevel() < w->unlockCost) return false;
        store->UnlockWeapon(weaponId);
        return true;
    case UnlockType::Ad:
        HUDMgr::ShowHUD(RewardedOffer("是否观看广告获取飞镖皮肤？", {"videoWeapon", GameRewards::Weapon(weaponId)}));
        return true;
    }
    return false;
}

void WeaponDataSO::OnLoaded()
{
    // Lookups take the first record of an id; a designer should hear about the shadowed ones.
    std::set<int> seen;
    for (size_t i = 0; i < weapons.size(); ++i) {
        const WeaponData& w = weapons[i];
        if (!seen.insert(w.id).second)
            engine::Debug::LogWarning(name + ": weapon id " + std::to_string(w.id) + " appears more than once; the first entry is used");
        if (w.unlockType == UnlockType::Coin && w.unlockCost < 0)
            ReportField("weapons[" + std::to_string(i) + "].unlockCost",
                        "a price of " + std::to_string(w.unlockCost) + " would pay the player; weapon " + std::to_string(w.id) +
                            " is not sold");
    }
}
