#pragma once
// A local date and time as six plain numbers, so designers can type it into an asset.
#include "engine/content/Fields.h"

namespace QZR::AdFrame {

struct SerializableDateTime {
    int year = 2024;
    int month = 1;
    int day = 1;
    int hour = 7;
    int minute = 0;
    int second = 0;

    SerializableDateTime() = default;
    SerializableDateTime(int year, int month, int day) : year(year), month(month), day(day), hour(0) {}

    void Reflect(engine::Fields& f)
    {
        f("year", year);
        f("month", month);
        f("day", day);
        f("hour", hour);
        f("minute", minute);
        f("second", second);
    }
};

} // namespace QZR::AdFrame
