// Stored preference values the game parses, as another build or a damaged file may leave them.
// One value per line: "UnlockedWeapons", "nextPowerUp", then "Coin", "CurrentLevel" and "power"
// stored as text. The progress store and the energy panel read them as the game does.
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/FuzzApp.h"
#include "game/level/DataManager.h"
#include "game/menus/PowerPanel.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TestApp& app = FuzzApp();
    std::string_view text = AsText(data, size);
    const char* keys[] = {"UnlockedWeapons", "nextPowerUp", "Coin", "CurrentLevel", "power"};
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
    app.Step(2);
    engine::Destroy(go);
    app.Step();
    return 0;
}
