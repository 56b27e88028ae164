// Stored preference values the game parses, as another build, another tool or a damaged file may
// leave them. One value per line, for the keys below in order; a line that starts with the byte 1
// is stored as a whole number (its rest read as a decimal), one that starts with 2 as a number,
// any other as text. Every reader of a stored key then reads them as the game does: the progress
// store, the energy panel, behaviour reporting, and the typed reads behind the mode, scene and
// consent keys. The store's file is closed first, so an input costs no disk write.
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/FuzzApp.h"
#include "game/level/DataManager.h"
#include "game/menus/PowerPanel.h"
#include "game/publishing/report/GameBehaviorMgr.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char* const KEYS[] = {
    "UnlockedWeapons", "nextPowerUp", "behavior_data", "Coin", "CurrentLevel", "power", "WeaponDamageLevel",
    "WeaponSizeLevel", "CurrentWeaponId", "InfiniteBest", "GameMode", "TargetSceneForLoading", "CurrentScene", "IsAgree",
    "PrivacyWnd", "user_uuid", "game_time", "is_active", "ismailiang", "behavior_pending",
};
// Keys the game reads through a typed read alone (no parser of its own).
const char* const TYPED_KEYS[] = {"GameMode", "TargetSceneForLoading", "CurrentScene", "IsAgree", "PrivacyWnd"};

void Store(const char* key, std::string_view line)
{
    std::string rest(line.empty() ? line : line.substr(1));
    if (!line.empty() && line[0] == '\x01')
        engine::PlayerPrefs::SetInt(key, int(std::strtol(rest.c_str(), nullptr, 10)));
    else if (!line.empty() && line[0] == '\x02')
        engine::PlayerPrefs::SetFloat(key, std::strtof(rest.c_str(), nullptr));
    else
        engine::PlayerPrefs::SetString(key, line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool closed = [] {
        FuzzApp();
        engine::PlayerPrefs::CloseWithoutSaving(); // values stay in memory, saves go nowhere
        return true;
    }();
    (void)closed;
    FuzzApp();
    std::string_view text = AsText(data, size);
    engine::PlayerPrefs::DeleteAll();
    for (const char* key : KEYS) {
        size_t nl = text.find('\n');
        Store(key, text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    for (const char* key : TYPED_KEYS) {
        engine::PlayerPrefs::GetInt(key, 0);
        engine::PlayerPrefs::GetFloat(key, 0.f);
        engine::PlayerPrefs::GetString(key, "");
    }
    engine::World& world = engine::World::Get();
    engine::GameObject* go = engine::GameObject::Create("Store");
    DataManager* store = go->AddComponent<DataManager>();
    for (int id : store->GetUnlockedWeapons()) store->IsWeaponUnlocked(id);
    store->AddCoin(store->GetCurrentLevel());
    store->GetWeaponDamageLevel();
    store->GetWeaponSizeLevel();
    go->AddComponent<PowerPanel>()->ComputePower();
    engine::GameObject* reporting = engine::GameObject::Create("GameBehaviorMgr");
    reporting->AddComponent<QZR::GameBehaviorMgr>()->LoadBehaviorData();
    world.DestroyImmediate(go);
    world.DestroyImmediate(reporting);
    return 0;
}
