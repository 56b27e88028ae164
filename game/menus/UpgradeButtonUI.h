#pragma once
// One upgrade track of the blade (damage or size): shows the level and the next price, buys the
// next level with coins, and offers coins for a video when the balance is short.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/combat/AttributeConfigSO.h"

#include <memory>

class UpgradeButtonUI : public engine::Component {
    ENGINE_COMPONENT(UpgradeButtonUI)
public:
    enum class UpgradeType : int32_t { Damage = 0, Size = 1 };

    UpgradeType upgradeType = UpgradeType::Damage;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::GameObject> costBar; // the bar behind the price; hidden at the top level
    engine::Ref<engine::Text> tipText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> notEnoughObj;
    int maxLevel = 3; // replaced by the table's when one is assigned
    std::shared_ptr<AttributeConfigSO> attributeConfigSO;

    // The track's level from the progress store (1-based).
    int GetCurrentLevel() const;
    void SetCurrentLevel(int level);
    // Price of the level after `level`; 9999 without a table or a row for it.
    int GetUpgradeCost(int level) const;
    void Refresh();
    void OnUpgradeClick();

    void Start() override;
    void Reflect(engine::Fields& f) override;
};

ENGINE_ENUM_NAMES(UpgradeButtonUI::UpgradeType, {{"Damage", 0}, {"Size", 1}})
