#pragma once
// One tile of the weapon gallery: in use, unlocked (press to select) or locked (press to unlock).
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/WeaponDataSO.h"

#include <functional>
#include <memory>

class WeaponButtonUI : public engine::Component {
    ENGINE_COMPONENT(WeaponButtonUI)
public:
    using Handler = std::function<void(const WeaponData&)>;

    engine::Ref<engine::GameObject> usingObj;
    engine::Ref<engine::GameObject> unlockedObj;
    engine::Ref<engine::GameObject> lockedObj;
    engine::Ref<engine::GameObject> adObj;
    engine::Ref<engine::GameObject> coinObj;
    engine::Ref<engine::Text> unlockText;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Button> button;
    // Set by Init. The record lives in the catalogue, which the tile keeps alive.
    const WeaponData* weaponData = nullptr;
    std::shared_ptr<WeaponDataSO> weaponDataSO;

    void Init(const WeaponData& data, std::shared_ptr<WeaponDataSO> dataSO, bool isUnlocked, bool isUsing,
              Handler onSelect, Handler onUnlock);
    void SetState(bool usingState, bool unlockedState, bool lockedState);
    // Whether the player could unlock the weapon right now.
    bool CanUnlock(const WeaponData& data) const;
    // Redraws from the store without re-binding the press.
    void RefreshUI();

    void Reflect(engine::Fields& f) override;

private:
    void ShowLockedLabel(const WeaponData& data);
    void OnSelectPress();
    void OnUnlockPress();
    Handler onSelect, onUnlock;
};
