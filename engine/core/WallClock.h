#pragma once
// The time of day and the date, as the device shows them. Real by default; tests set it to a
// chosen local moment and move it on, so rules that depend on the clock are exact.
#include <cstdint>

namespace engine {

// A local calendar moment, as on the device's clock.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;   // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;                       // 0 Sunday .. 6 Saturday

    bool SameDate(const LocalDateTime& o) const { return year == o.year && month == o.month && day == o.day; }
};

class WallClock {
public:
    // Seconds since 1970-01-01 UTC.
    static int64_t UnixSeconds();
    // The current moment in the device's time zone.
    static LocalDateTime Local();
    // A local moment as Unix seconds (the device's time zone; the weekday is ignored).
    static int64_t ToUnix(const LocalDateTime& local);
    static LocalDateTime FromUnix(int64_t unixSeconds);

    // Stops the clock at a moment; it then moves only through Advance.
    static void Set(int64_t unixSeconds);
    static void SetLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static void Advance(double seconds);
    // Back to the real clock.
    static void UseReal();
    static bool IsSet();
};

} // namespace engine
