#include "engine/core/WallClock.h"

#include "engine/core/Statics.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace engine {

namespace {
// A set clock: the moment it was set to, and the seconds it has moved on since (kept apart, so
// that many small frame steps add up exactly to whole seconds).
std::optional<int64_t> setSeconds;
double advanced = 0;
StaticReset resetClock([] { setSeconds.reset(); });
} // namespace

int64_t WallClock::UnixSeconds()
{
    if (setSeconds) return *setSeconds + int64_t(std::floor(advanced + 1e-6));
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

LocalDateTime WallClock::Local() { return FromUnix(UnixSeconds()); }

LocalDateTime WallClock::FromUnix(int64_t unixSeconds)
{
    std::time_t t = std::time_t(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

int64_t WallClock::ToUnix(const LocalDateTime& local)
{
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1; // let the time zone decide
    return int64_t(std::mktime(&tm));
}

void WallClock::Set(int64_t unixSeconds)
{
    setSeconds = unixSeconds;
    advanced = 0;
}

void WallClock::SetLocal(int year, int month, int day, int hour, int minute, int second)
{
    Set(ToUnix({year, month, day, hour, minute, second}));
}

void WallClock::Advance(double seconds)
{
    if (setSeconds) advanced += seconds;
}

void WallClock::UseReal() { setSeconds.reset(); }

bool WallClock::IsSet() { return setSeconds.has_value(); }

} // namespace engine
