#pragma once
// The special dates of the ad-limit policy, the data asset "特殊屏蔽SO".
#include "engine/content/DataAsset.h"
#include "game/publishing/ads/limit/DateInfo.h"

#include <vector>

namespace QZR::AdFrame {

class SelectedDatesScriptObject : public engine::DataAsset {
    ENGINE_DATA_ASSET(SelectedDatesScriptObject)
public:
    // Resource path of the built-in asset.
    static constexpr const char* PATH = "特殊屏蔽SO";

    std::vector<DateInfo> selectedDates;

    void AddDate(const SerializableDateTime& date, int32_t type)
    {
        DateInfo info;
        info.SetDateFromString(date);
        info.type = type;
        selectedDates.push_back(std::move(info));
    }
    const std::vector<DateInfo>& GetSelectedDates() const { return selectedDates; }

    void Reflect(engine::Fields& f) override { f("selectedDates", selectedDates); }
    // A date no calendar has (a month of 13, a 31st of April) is reported and left out.
    void OnLoaded() override;
};

} // namespace QZR::AdFrame

using QZR::AdFrame::SelectedDatesScriptObject;
