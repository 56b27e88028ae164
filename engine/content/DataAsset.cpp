/*
 * Turns a rejected field value into one warning line, such as: Data/Levels.json: field
 * "levels[2].time": negative.
 */
#include "engine/content/DataAsset.h"

#include "engine/core/Debug.h"

namespace engine {

void DataAsset::ReportField(std::string_view field, std::string_view problem) const
{
    Debug::LogWarning(name + ".json: field \"" + std::string(field) + "\": " + std::string(problem));
}

} // namespace engine
