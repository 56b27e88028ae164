/*
 * Builds one tile per catalogue record and keeps the tiles in step with the progress store.
 * InitializeButtons fills buttonUIs in catalogue order, so an index means the same weapon in both
 * lists; RefreshGallery depends on that pairing when it re-initialises the tiles. Coin changes,
 * unlock events and selections all lead back to RefreshGallery, which reads the current state
 * again instead of tracking what changed.
 */
#include "game/menus/WeaponGalleryUI.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include "game/level/DataManager.h"

using namespace engine;

void WeaponGalleryUI::Reflect(Fields& f)
{
    f("weaponDataSO", weaponDataSO);
    f("buttonPrefab", buttonPrefab);
    f("buttonParent", buttonParent);
    f("columns", columns);
    f("cellSize", cellSize);
    f("spacing", spacing);
}

void WeaponGalleryUI::Start()
{
    InitializeButtons();
    if (auto store = DataManager::Instance()) {
        store->OnCoinChanged.AddLambda(this, [this](int) { RefreshGallery(); });
        // A video weapon unlocks when its video completes, long after the press: its tile is
        // redrawn then, so the next press equips it.
        store->OnWeaponUnlocked.AddLambda(this, [this](int) { RefreshGallery(); });
    }
}

void WeaponGalleryUI::InitializeButtons()
{
    if (!weaponDataSO || !buttonPrefab) {
        Debug::LogError("WeaponGalleryUI: the catalogue or the tile template is not set; the gallery stays empty");
        return;
    }
    // Without a separate parent the tiles go directly under this object.
    Transform* parent = buttonParent ? buttonParent->transform() : transform();
    for (size_t i = 0; i < weaponDataSO->weapons.size(); ++i) {
        GameObject* go = Instantiate(buttonPrefab, parent, "WeaponGalleryUI.buttonPrefab");
        WeaponButtonUI* tile = go ? go->GetComponent<WeaponButtonUI>() : nullptr;
        if (!tile) {
            Debug::LogError("WeaponGalleryUI: the tile template has no WeaponButtonUI; the gallery stays empty");
            // This copy is not in buttonUIs yet, so it is destroyed on its own before the earlier
            // tiles. Clearing the list then leaves later refreshes with nothing to visit.
            if (go) Destroy(go);
            for (auto& t : buttonUIs)
                if (t) Destroy(t->gameObject());
            buttonUIs.clear();
            return;
        }
        go->name = "Weapon" + std::to_string(weaponDataSO->weapons[i].id);
        if (auto* rt = go->GetComponent<RectTransform>()) {
            // The count comes from data; zero would make the modulo and the division below
            // undefined.
            int cols = std::max(columns, 1);
            int col = int(i) % cols, row = int(i) / cols;
            // Anchor and pivot both sit at the top centre, so x is measured from the middle of the
            // parent and rows grow downwards with negative y.
            rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
            rt->pivot = {0.5f, 1.f};
            rt->sizeDelta = cellSize;
            // With 3 columns, 100 x 100 cells and a spacing of 20, the columns lie at x = -120, 0
            // and 120; index 4 is column 1 of row 1 and lands at (0, -120). A last row that is not
            // full still starts at the left column.
            rt->anchoredPosition = {(float(col) - float(cols - 1) * 0.5f) * (cellSize.x + spacing.x),
                                    -float(row) * (cellSize.y + spacing.y)};
        }
        buttonUIs.push_back(tile);
    }
    RefreshGallery();
}

void WeaponGalleryUI::RefreshGallery()
{
    auto store = DataManager::Instance();
    if (!weaponDataSO || !store) return;
    const auto& weapons = weaponDataSO->weapons;
    // Bounded by both lists, since buttonUIs is empty when the tiles could not be built.
    for (size_t i = 0; i < weapons.size() && i < buttonUIs.size(); ++i) {
        WeaponButtonUI* tile = buttonUIs[i].Get();
        if (!tile) continue;
        const WeaponData& w = weapons[i];
        bool unlocked = weaponDataSO->IsWeaponUnlocked(w.id);
        bool using_ = store->GetCurrentWeaponId() == w.id;
        // The tiles keep these handlers and may sit under another parent, so they hold a Ref and
        // do nothing once the gallery is gone.
        Ref<WeaponGalleryUI> self = this;
        tile->Init(w, weaponDataSO, unlocked, using_,
                   [self](const WeaponData& d) { if (auto* g = self.Get()) g->OnWeaponSelected(d); },
                   [self](const WeaponData& d) { if (auto* g = self.Get()) g->OnWeaponUnlocked(d); });
    }
}

void WeaponGalleryUI::OnWeaponSelected(const WeaponData& data)
{
    auto store = DataManager::Instance();
    if (!store) return;
    // A level weapon shows unlocked once the level is reached, but the store equips only ids in
    // its list: record it there on the first select.
    if (data.unlockType == UnlockType::Level && weaponDataSO->IsWeaponUnlocked(data.id)) store->UnlockWeapon(data.id);
    // Stored before the redraw, because RefreshGallery asks the store which weapon is in use; the
    // other way round, the old tile would stay marked.
    store->SetCurrentWeaponId(data.id);
    RefreshGallery();
}

void WeaponGalleryUI::OnWeaponUnlocked(const WeaponData& data)
{
    auto store = DataManager::Instance();
    if (!store) return;
    // Reached from a tile only after the catalogue's UnlockWeapon has returned true.
    switch (data.unlockType) {
    case UnlockType::Coin:
        store->UnlockWeapon(data.id); // already in the list after the payment
        // A bought weapon is equipped at once, without a second press.
        store->SetCurrentWeaponId(data.id);
        RefreshGallery();
        break;
    case UnlockType::Ad:
        // Unlocked only by the video's success callback; until then this selects nothing.
        if (weaponDataSO->IsWeaponUnlocked(data.id)) store->SetCurrentWeaponId(data.id);
        RefreshGallery();
        break;
    // Nothing is equipped for a level weapon at this point; OnWeaponSelected records and equips it
    // once the player selects it.
    case UnlockType::Level: break;
    }
}
