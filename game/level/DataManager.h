#pragma once
// The player's lasting progress: coins, level number, upgrade levels, selected and unlocked weapons.
// Every change is written to the preference store at once.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/publishing/ads/Reward.h"

#include <string>
#include <vector>

class DataManager : public engine::Component {
    ENGINE_COMPONENT(DataManager)
public:
    static constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
    static constexpr const char* WEAPON_DAMAGE_LEVEL_KEY = "WeaponDamageLevel";
    static constexpr const char* WEAPON_SIZE_LEVEL_KEY = "WeaponSizeLevel";
    static constexpr const char* CURRENT_WEAPON_ID_KEY = "CurrentWeaponId";
    static constexpr const char* COIN_KEY = "Coin";
    static constexpr const char* UNLOCKED_WEAPONS_KEY = "UnlockedWeapons";
    // The longest infinite run, in seconds (a number; absent until the first infinite run ends).
    static constexpr const char* INFINITE_BEST_KEY = "InfiniteBest";
    // The energy panel's count (AdMgr's Player_Power), paid into by energy rewards.
    static constexpr const char* ENERGY_KEY = "power";

    // The store created last.
    static engine::Ref<DataManager> Instance();

    // Raised with the new balance after every change of the balance.
    engine::Event<int> OnCoinChanged;
    // Raised with the weapon id after an id joined the unlocked list (and was saved).
    engine::Event<int> OnWeaponUnlocked;
    // Raised after PayReward paid (and saved) a reward.
    engine::Event<const QZR::AdFrame::Reward&> OnRewardPaid;

    int Coin() const { return coin; }
    int GetCurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int level);
    int GetWeaponDamageLevel() const { return weaponDamageLevel; }
    void SetWeaponDamageLevel(int level);
    int GetWeaponSizeLevel() const { return weaponSizeLevel; }
    void SetWeaponSizeLevel(int level);
    int GetCurrentWeaponId() const { return currentWeaponId; }
    // Ignored unless the weapon is unlocked.
    void SetCurrentWeaponId(int weaponId);
    std::vector<int> GetUnlockedWeapons() const { return unlockedWeaponIds; }
    void UnlockWeapon(int weaponId);
    bool IsWeaponUnlocked(int weaponId) const;
    void ResetAllData();
    void AddCoin(int amount);
    // False, and nothing changes, when the balance is short.
    bool SpendCoin(int amount);
    // Seconds of the longest infinite run so far (0 before any). A stored value that is no
    // length of time (negative, not a number) reads as 0, with one warning.
    float InfiniteBest() const;
    // Records an infinite run that lasted `seconds`; true (and saved at once) when it is the new
    // best.
    bool RecordInfiniteRun(float seconds);
    // Pays a watched video's reward ("coins" and "doubledLevelReward": coins; "energy": energy
    // under "power"; "weapon": unlocks the weapon of that id) in one durable save. False, and
    // nothing changes, for a kind the store does not keep (logged). Without a store in the scene
    // (the player left it while the video played) the saved values are paid all the same.
    static bool PayReward(const QZR::AdFrame::Reward& reward);

    void Awake() override;

    // "1,,3" -> {1, 3}; unparseable pieces are dropped.
    static std::vector<int> ParseIdList(const std::string& text);
    static std::string FormatIdList(const std::vector<int>& ids);

private:
    void LoadAllData();
    void SaveAllData();
    void SetCoin(int value);

    int currentLevel = 1;
    int weaponDamageLevel = 1;
    int weaponSizeLevel = 1;
    int currentWeaponId = 1;
    int coin = 0;
    std::vector<int> unlockedWeaponIds;
    mutable bool bestWarned = false;
};
