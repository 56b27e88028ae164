/*
 * Carries a date and time between authored fields, through Reflect, and the engine's clock type,
 * through ToDateTime and the explicit constructor. The numbers are not range-checked here.
 */
#pragma once
// A local date-time as six authored numbers.
#include "engine/content/Fields.h"
#include "engine/core/WallClock.h"

#include <string>

namespace QZR::AdFrame {

struct SerializableDateTime {
    int32_t year = 2024, month = 1, day = 1;
    // The default hour is 7, whereas the constructor taking only a date sets it to 0 and leaves
    // minute and second at these defaults.
    int32_t hour = 7, minute = 0, second = 0;

    SerializableDateTime() = default;
    // That day at 00:00:00.
    SerializableDateTime(int32_t year, int32_t month, int32_t day) : year(year), month(month), day(day), hour(0) {}
    SerializableDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
        : year(year), month(month), day(day), hour(hour), minute(minute), second(second)
    {
    }
    // Explicit, so a clock value is not converted unnoticed; its weekday is not kept.
    explicit SerializableDateTime(const engine::LocalDateTime& t)
        : SerializableDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second)
    {
    }

    engine::LocalDateTime ToDateTime() const { return {year, month, day, hour, minute, second}; }
    // "yyyy-MM-dd"
    std::string DateString() const;

    // The names are given as strings, so renaming a member does not rename its field.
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
