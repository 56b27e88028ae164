/*
 * Passes an asset's field warnings to a counter that groups them per file.
 */
#include "engine/content/DataAsset.h"

#include "engine/core/ComplaintCounter.h"
#include "engine/core/Debug.h"

namespace engine {

void DataAsset::ReportField(std::string_view field, std::string_view problem) const
{
    // Created at the first warning; without one, FinishReports has nothing to flush.
    if (!reports) reports = std::make_shared<ComplaintCounter>();
    reports->Report(LogLevel::Warning, name + ".json", name + ".json: field \"" + std::string(field) + "\": " + std::string(problem));
}

void DataAsset::FinishReports() const
{
    if (reports) reports->Flush();
}

} // namespace engine
