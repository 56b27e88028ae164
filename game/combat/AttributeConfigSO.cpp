#include "game/combat/AttributeConfigSO.h"

#include "engine/core/Debug.h"

#include <cstdio>

float AttributeConfigSO::ValueAtLevel(int level) const
{
    if (attributeConfigs.empty()) {
        engine::Debug::LogError(name + ": no rows; level " + std::to_string(level) + " reads 0");
        return 0.f;
    }
    size_t rows = attributeConfigs.size();
    // Levels count from 1. With three rows, level 2 reads index 1, while level 0 falls through to
    // the first row and level 5 to the last.
    if (level >= 1 && size_t(level) <= rows) return attributeConfigs[size_t(level - 1)].attributeValue;
    if (!outOfTableReported) {
        outOfTableReported = true;
        engine::Debug::LogWarning(name + ": no row for level " + std::to_string(level) + "; the " +
                                  (level < 1 ? "first" : "last") + " row is used");
    }
    return level < 1 ? attributeConfigs.front().attributeValue : attributeConfigs.back().attributeValue;
}

void AttributeConfigSO::OnLoaded()
{
    // Damage and size both act as factors: a value of 0 or less would make every blade harmless
    // or invisible. Such a row keeps the value of the row before it (1 for the first).
    for (size_t i = 0; i < attributeConfigs.size(); ++i) {
        AttributeConfig& row = attributeConfigs[i];
        const std::string at = "attributeConfigs[" + std::to_string(i) + "].";
        if (!(row.attributeValue > 0.f)) {
            float sound = i > 0 ? attributeConfigs[i - 1].attributeValue : 1.f;
            ReportField(at + "attributeValue", "a value of " + std::to_string(row.attributeValue) + " is not above 0; using " +
                                                   std::to_string(sound));
            row.attributeValue = sound;
        } else if (row.attributeValue > MAX_VALUE) {
            // A blade that many times its size (or its damage) is no upgrade but an overflow.
            float sound = i > 0 ? attributeConfigs[i - 1].attributeValue : 1.f;
            char shown[32];
            std::snprintf(shown, sizeof shown, "%g", double(row.attributeValue));
            ReportField(at + "attributeValue", "a value of " + std::string(shown) + " is beyond " +
                                                   std::to_string(int(MAX_VALUE)) + "; using " + std::to_string(sound));
            row.attributeValue = sound;
        }
        // Kept as it is: the upgrade buttons refuse a negative price, and SpendCoin would too.
        if (row.cost < 0)
            ReportField(at + "cost", "a price of " + std::to_string(row.cost) + " would pay the player; this upgrade is refused");
    }
    if (int(attributeConfigs.size()) < maxLevel)
        engine::Debug::LogWarning(name + ": maxLevel " + std::to_string(maxLevel) + " but only " +
                                  std::to_string(attributeConfigs.size()) + " rows");
}
