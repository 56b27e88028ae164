#pragma once
// A time of day to the minute.
#include "engine/content/Fields.h"

namespace QZR::AdFrame {

struct time_h_m {
    int32_t hour = 0;
    int32_t minute = 0;

    time_h_m() = default;
    time_h_m(int32_t hour, int32_t minute) : hour(hour), minute(minute) {}

    // Minutes since midnight, for comparisons.
    int32_t Minutes() const { return hour * 60 + minute; }

    void Reflect(engine::Fields& f)
    {
        f("hour", hour);
        f("minute", minute);
    }
};

} // namespace QZR::AdFrame
