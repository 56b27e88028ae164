/*
 * Extends the shared configuration step with the start of the location lookup.
 */
#include "game/publishing/ads/limit/NomalADLimit.h"

namespace QZR::AdFrame {

void NomalADLimit::Configure(const AdLimitPara& para, std::string_view recordJson)
{
    AdLimit::Configure(para, recordJson);
    // Must follow the base call, which sets the LimitLocationOpen flag that this check reads
    // first.
    CheckLimitLocalition();
}

} // namespace QZR::AdFrame
