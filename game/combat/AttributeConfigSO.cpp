#include "game/combat/AttributeConfigSO.h"

#include "engine/core/Debug.h"

float AttributeConfigSO::ValueAtLevel(int level) const
{
    if (level < 1 || size_t(level) > attributeConfigs.size()) {
        engine::Debug::LogError(name + ": no row for level " + std::to_string(level));
        return 0.f;
    }
    return attributeConfigs[size_t(level - 1)].attributeValue;
}

void AttributeConfigSO::OnLoaded()
{
    if (int(attributeConfigs.size()) < maxLevel)
        engine::Debug::LogWarning(name + ": maxLevel " + std::to_string(maxLevel) + " but only " +
                                  std::to_string(attributeConfigs.size()) + " rows");
}
