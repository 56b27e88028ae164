// Stored preference values the game parses, as another build or a damaged file may leave them.
// One value per line: "UnlockedWeapons", "nextPowerUp", "behavior_data", then "Coin",
// "CurrentLevel" and "power" stored as text. The progress store, the energy panel and behaviour
// reporting read them as the game does.
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/FuzzApp.h"
#include "game/level/DataManager.h"
#include "game/menus/PowerPanel.h"
#include "game/publishing/report/GameBehaviorMgr.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TestApp& app = FuzzApp();
    std::string_view text = AsText(data, size);
    const char* keys[] = {"UnlockedWeapons", "nextPowerUp", "behavior_data", "Coin", "CurrentLevel", "power"};
    engine::PlayerPrefs::DeleteAll();
    for (const char* key : keys) {
        size_t nl = text.find('\n');
        engine::PlayerPrefs::SetString(key, text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    engine::GameObject* go = engine::GameObject::Create("Store");
    DataManager* store = go->AddComponent<DataManager>();
    for (int id : store->GetUnlockedWeapons()) store->IsWeaponUnlocked(id);
    store->AddCoin(store->GetCurrentLevel());
    go->AddComponent<PowerPanel>();
    engine::GameObject* reporting = engine::GameObject::Create("GameBehaviorMgr");
    reporting->AddComponent<QZR::GameBehaviorMgr>()->LoadBehaviorData();
    app.Step(2);
    engine::Destroy(go);
    engine::Destroy(reporting);
    app.Step();
    return 0;
}
