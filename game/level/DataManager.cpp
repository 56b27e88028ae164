/*
 * Keeps the player's progress in memory on top of PlayerPrefs. Awake loads it; after that the
 * level and weapon setters change a field and rewrite every loaded key through SaveAllData, while
 * coins go through SetCoin, which writes their key alone. Weapon and coin listeners are called
 * after the save. PayReward uses the live store when there is one and writes the preferences
 * directly otherwise. The best infinite run has no copy in memory and is read from the preferences
 * when asked for.
 */
#include "game/level/DataManager.h"

#include "engine/core/Debug.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Statics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/level/GameRewards.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

using engine::PlayerPrefs;

engine::Ref<DataManager> DataManager::Instance() { return engine::InstanceSlot<DataManager>::Get(); }

void DataManager::Awake()
{
    engine::InstanceSlot<DataManager>::Set(this);
    LoadAllData();
}

// Keeps the order and any repeats: "1, +3,x,,7" gives 1, 3 and 7. An empty text gives an empty
// list.
std::vector<int> DataManager::ParseIdList(const std::string& text)
{
    std::vector<int> ids;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Surrounding white space and a leading sign are accepted; anything else drops the piece.
        size_t b = 0, e = piece.size();
        while (b < e && std::isspace(static_cast<unsigned char>(piece[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(piece[e - 1]))) --e;
        std::string core = piece.substr(b, e - b);
        if (!core.empty()) {
            size_t digits = (core[0] == '+' || core[0] == '-') ? 1 : 0;
            bool ok = digits < core.size() &&
                      std::all_of(core.begin() + long(digits), core.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (ok) {
                // strtoll sets errno on overflow but does not clear it, so an old error would
                // reject a good id. A number such as 3000000000 fits long long but not int and is
                // dropped by the range check.
                errno = 0;
                long long v = std::strtoll(core.c_str(), nullptr, 10);
                if (errno == 0 && v >= INT_MIN && v <= INT_MAX) ids.push_back(int(v));
            }
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

std::string DataManager::FormatIdList(const std::vector<int>& ids)
{
    std::string s;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(ids[i]);
    }
    return s;
}

namespace {
// Keys already warned about: each scene's store reads them again.
std::set<std::string>& Warned()
{
    static std::set<std::string> keys;
    return keys;
}
engine::StaticReset g_warnedReset([] { Warned().clear(); });
} // namespace

// Levels count from 1: a stored number below that (an old or damaged store) is played and shown as
// 1, with one warning. Only memory is corrected; the store keeps its value until the player's
// next change saves the progress.
static int LevelFromStore(const char* key)
{
    int stored = PlayerPrefs::GetInt(key, 1);
    if (stored >= 1) return stored;
    if (Warned().insert(key).second)
        engine::Debug::LogWarning(std::string("DataManager: the stored ") + key + " " + std::to_string(stored) +
                              " is below 1; taken as 1");
    return 1;
}

// The fallbacks are a new player's start: level 1 throughout, weapon 1 unlocked and in hand, no
// coins.
void DataManager::LoadAllData()
{
    currentLevel = LevelFromStore(CURRENT_LEVEL_KEY);
    weaponDamageLevel = LevelFromStore(WEAPON_DAMAGE_LEVEL_KEY);
    weaponSizeLevel = LevelFromStore(WEAPON_SIZE_LEVEL_KEY);
    currentWeaponId = PlayerPrefs::GetInt(CURRENT_WEAPON_ID_KEY, 1);
    coin = PlayerPrefs::GetInt(COIN_KEY, 0);
    unlockedWeaponIds = ParseIdList(PlayerPrefs::GetString(UNLOCKED_WEAPONS_KEY, "1"));
}

void DataManager::SaveAllData()
{
    PlayerPrefs::SetInt(CURRENT_LEVEL_KEY, currentLevel);
    PlayerPrefs::SetInt(WEAPON_DAMAGE_LEVEL_KEY, weaponDamageLevel);
    PlayerPrefs::SetInt(WEAPON_SIZE_LEVEL_KEY, weaponSizeLevel);
    PlayerPrefs::SetInt(CURRENT_WEAPON_ID_KEY, currentWeaponId);
    PlayerPrefs::SetInt(COIN_KEY, coin);
    PlayerPrefs::SetString(UNLOCKED_WEAPONS_KEY, FormatIdList(unlockedWeaponIds));
    PlayerPrefs::Save();
}

void DataManager::SetCurrentLevel(int level)
{
    currentLevel = level;
    SaveAllData();
}

void DataManager::SetWeaponDamageLevel(int level)
{
    weaponDamageLevel = level;
    SaveAllData();
}

void DataManager::SetWeaponSizeLevel(int level)
{
    weaponSizeLevel = level;
    SaveAllData();
}

void DataManager::SetCurrentWeaponId(int weaponId)
{
    // A locked weapon is refused silently: the old choice stays and nothing is saved.
    if (!IsWeaponUnlocked(weaponId)) return;
    currentWeaponId = weaponId;
    SaveAllData();
}

void DataManager::UnlockWeapon(int weaponId)
{
    // An id already in the list is not added, saved or announced again, so unlocking twice does no
    // harm.
    if (IsWeaponUnlocked(weaponId)) return;
    unlockedWeaponIds.push_back(weaponId);
    SaveAllData();
    OnWeaponUnlocked.Invoke(weaponId);
}

bool DataManager::IsWeaponUnlocked(int weaponId) const
{
    return std::find(unlockedWeaponIds.begin(), unlockedWeaponIds.end(), weaponId) != unlockedWeaponIds.end();
}

void DataManager::ResetAllData()
{
    currentLevel = 1;
    weaponDamageLevel = 1;
    weaponSizeLevel = 1;
    currentWeaponId = 0;
    unlockedWeaponIds.clear();
    unlockedWeaponIds.push_back(0);
    SaveAllData();
}

void DataManager::SetCoin(int value)
{
    // An unchanged balance costs no save and wakes no listener.
    if (value == coin) return;
    coin = value;
    PlayerPrefs::SetInt(COIN_KEY, coin);
    PlayerPrefs::Save();
    OnCoinChanged.Invoke(coin);
}

// The balance is a stored 32-bit value: a sum beyond it stops at the largest balance (and says
// so) instead of wrapping to a debt.
static int ClampedBalance(long long sum)
{
    if (sum > INT_MAX || sum < INT_MIN) {
        engine::Debug::LogWarning("DataManager: a coin balance of " + std::to_string(sum) + " is beyond 32 bits; keeping " +
                                  std::to_string(sum > 0 ? INT_MAX : INT_MIN));
        return sum > 0 ? INT_MAX : INT_MIN;
    }
    return int(sum);
}

// The sum is formed in long long, since int would overflow before the clamp could see it:
// 2147483647 + 1 stops at 2147483647.
void DataManager::AddCoin(int amount) { SetCoin(ClampedBalance((long long)coin + amount)); }

// For a weapon reward the amount is the weapon's id, otherwise a quantity. False means the kind is
// not known here and nothing was paid.
bool DataManager::PayReward(const QZR::AdFrame::Reward& reward)
{
    const std::string& kind = reward.kind;
    bool coins = kind == GameRewards::COINS || kind == GameRewards::DOUBLED_LEVEL_REWARD;
    if (!coins && kind != GameRewards::ENERGY && kind != GameRewards::WEAPON) {
        engine::Debug::LogError("DataManager: a reward of kind \"" + kind + "\" is not kept here, not paid");
        return false;
    }
    engine::Ref<DataManager> store = Instance();
    PlayerPrefs::Transaction([&] {
        // A live store must be paid through its own methods: coins written behind its back would
        // be lost at its next SaveAllData, which writes the balance held in memory.
        if (coins && store) {
            store->AddCoin(reward.amount);
        } else if (coins) {
            PlayerPrefs::SetInt(COIN_KEY, ClampedBalance((long long)PlayerPrefs::GetInt(COIN_KEY, 0) + reward.amount));
        } else if (kind == GameRewards::ENERGY) {
            long long energy = (long long)PlayerPrefs::GetInt(ENERGY_KEY) + reward.amount;
            // Energy is added in the preferences whether or not a store lives, and a sum past
            // either end stops at 0 or INT_MAX.
            PlayerPrefs::SetInt(ENERGY_KEY, int(std::clamp<long long>(energy, 0, INT_MAX)));
        } else if (store) {
            store->UnlockWeapon(reward.amount);
        } else {
            // The same fallback as in LoadAllData, so a first reward does not cost a new player
            // weapon 1.
            std::vector<int> ids = ParseIdList(PlayerPrefs::GetString(UNLOCKED_WEAPONS_KEY, "1"));
            if (std::find(ids.begin(), ids.end(), reward.amount) == ids.end()) ids.push_back(reward.amount);
            PlayerPrefs::SetString(UNLOCKED_WEAPONS_KEY, FormatIdList(ids));
        }
        PlayerPrefs::Save();
    });
    // Told after the transaction, so listeners find the reward already paid.
    if (store) store->OnRewardPaid.Invoke(reward);
    return true;
}

bool DataManager::SpendCoin(int amount)
{
    if (amount < 0) {
        engine::Debug::LogError("DataManager: a price of " + std::to_string(amount) + " is refused: it would pay the player");
        return false;
    }
    if (coin < amount) return false;
    // Here amount lies between 0 and coin, so the balance cannot drop below 0.
    SetCoin(ClampedBalance((long long)coin - amount));
    return true;
}

float DataManager::InfiniteBest() const
{
    if (!PlayerPrefs::HasKey(INFINITE_BEST_KEY)) return 0.f;
    float best = PlayerPrefs::GetFloat(INFINITE_BEST_KEY, 0.f);
    // NaN fails the first comparison and infinity the second, so both read as 0, like a negative
    // time.
    if (best >= 0.f && std::isfinite(best)) return best;
    if (!bestWarned) engine::Debug::LogWarning(std::string("Preference \"") + INFINITE_BEST_KEY + "\" is no length of time; reading it as 0");
    bestWarned = true;
    return 0.f;
}

bool DataManager::RecordInfiniteRun(float seconds)
{
    // Written as a negated comparison so that NaN is turned down too; a tie with the best is no
    // record.
    if (!(seconds > InfiniteBest()) || !std::isfinite(seconds)) return false;
    PlayerPrefs::SetFloat(INFINITE_BEST_KEY, seconds);
    PlayerPrefs::Save();
    return true;
}
