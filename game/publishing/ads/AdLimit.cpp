/*
 * Keeps the special dates handed over by the ad manager for derived policies, and clears the
 * static location flag on a statics reset.
 */
#include "game/publishing/ads/AdLimit.h"

#include "engine/core/Statics.h"
#include "game/publishing/ads/SelectedDatesScriptObject.h"

namespace QZR::AdFrame {

namespace {
engine::StaticReset resetLimit([] { AdLimit::isLimitLocation = false; });
}

void AdLimit::OnInit(const std::shared_ptr<AdParamScriptObject>& param,
                     const std::shared_ptr<SelectedDatesScriptObject>& selectedDates)
{
    selectedDatesSO = selectedDates;
}

} // namespace QZR::AdFrame
