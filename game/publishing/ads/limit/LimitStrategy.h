#pragma once
// Office hours: the part of a working day in which the office-hours rule refuses ads.
#include "game/publishing/ads/limit/time_h_m.h"

namespace QZR::AdFrame {

struct LimitStrategy {
    time_h_m start{7, 0};
    time_h_m end{19, 0};

    void Reflect(engine::Fields& f)
    {
        f("start", start);
        f("end", end);
    }
};

} // namespace QZR::AdFrame
