#pragma once
// The weapon gallery: one tile per catalogue weapon, redrawn on every coin change, select and unlock.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "game/combat/WeaponDataSO.h"
#include "game/menus/WeaponButtonUI.h"

#include <memory>
#include <vector>

class WeaponGalleryUI : public engine::Component {
    ENGINE_COMPONENT(WeaponGalleryUI)
public:
    std::shared_ptr<WeaponDataSO> weaponDataSO;
    std::shared_ptr<engine::Template> buttonPrefab; // tile template carrying a WeaponButtonUI
    engine::Ref<engine::GameObject> buttonParent;
    std::vector<engine::Ref<WeaponButtonUI>> buttonUIs;
    // Grid of the tiles below buttonParent's top centre, in reference units.
    int columns = 3;
    engine::Vector2 cellSize{200, 250};
    engine::Vector2 spacing{16, 16};

    void InitializeButtons();
    void RefreshGallery();

    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    void OnWeaponSelected(const WeaponData& data);
    void OnWeaponUnlocked(const WeaponData& data);
};
