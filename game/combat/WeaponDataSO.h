#pragma once
// The weapon catalogue: the one place that knows how a weapon is unlocked.
#include "engine/content/DataAsset.h"
#include "game/combat/WeaponData.h"

#include <vector>

class WeaponDataSO : public engine::DataAsset {
    ENGINE_DATA_ASSET(WeaponDataSO)
public:
    std::vector<WeaponData> weapons;

    // The first weapon with this id, or null.
    const WeaponData* GetWeaponById(int id) const;
    const WeaponData* GetCurrentWeapon() const;
    bool IsWeaponUnlocked(int weaponId) const;
    // True when the request was taken: Coin and Level weapons are now unlocked; for an Ad
    // weapon the video offer has been put to the player.
    bool UnlockWeapon(int weaponId);

    void Reflect(engine::Fields& f) override { f("weapons", weapons); }
    void OnLoaded() override;
};
