#pragma once
// An upgrade table. The value in force at level L is row L - 1; going from L to L + 1 costs row L.
#include "engine/content/DataAsset.h"
#include "game/combat/AttributeConfig.h"

#include <string>
#include <vector>

class AttributeConfigSO : public engine::DataAsset {
    ENGINE_DATA_ASSET(AttributeConfigSO)
public:
    std::string attributeName;
    int maxLevel = 0;
    std::vector<AttributeConfig> attributeConfigs;

    // The value at level L (1-based). A level past the table reads the last row and one below 1
    // the first (a warning, once per table): a blade never gets size or damage 0 from a stored
    // level the table does not cover. 0 and an error only for a table without rows.
    float ValueAtLevel(int level) const;

    void Reflect(engine::Fields& f) override
    {
        f("attributeName", attributeName);
        f("maxLevel", maxLevel);
        f("attributeConfigs", attributeConfigs);
    }
    void OnLoaded() override;
    // The largest value a row may hold (values act as factors of size and damage).
    static constexpr float MAX_VALUE = 1000.f;

private:
    mutable bool outOfTableReported = false;
};
