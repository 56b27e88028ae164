// The settable wall clock: local moments round-trip, weekdays, and a set clock runs with the frames.
#include "engine/core/WallClock.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(WallClock, ASetLocalMomentReadsBackWithItsWeekday)
{
    struct Case {
        // Weekdays count from 0 for Sunday, so Wednesday is 3 and Saturday 6.
        int y, mo, d, h, mi, s, weekday;
    };
    const Case cases[] = {
        {2026, 3, 4, 19, 1, 0, 3},   // a Wednesday
        {2026, 3, 7, 12, 0, 0, 6},   // Saturday
        {2024, 2, 29, 23, 59, 59, 4} // a leap day, Thursday
    };
    TestApp app;
    for (const Case& c : cases) {
        WallClock::SetLocal(c.y, c.mo, c.d, c.h, c.mi, c.s);
        LocalDateTime now = WallClock::Local();
        EXPECT_EQ(now.year, c.y);
        EXPECT_EQ(now.month, c.mo);
        EXPECT_EQ(now.day, c.d);
        EXPECT_EQ(now.hour, c.h);
        EXPECT_EQ(now.minute, c.mi);
        EXPECT_EQ(now.second, c.s);
        EXPECT_EQ(now.weekday, c.weekday);
        // Converting the local fields back must give the same second, which checks both directions
        // against each other.
        EXPECT_EQ(WallClock::ToUnix(now), WallClock::UnixSeconds());
    }
}

TEST(WallClock, ASetClockAdvancesWithTheFramesAndAcrossMidnight)
{
    TestApp app;
    WallClock::SetLocal(2026, 3, 4, 23, 59, 58);
    int64_t start = WallClock::UnixSeconds();
    app.Step(60 * 3); // three seconds of real frame time
    // A set clock is not frozen: 180 frames of 1/60 s must add exactly 3 whole seconds, with
    // nothing lost to rounding.
    EXPECT_EQ(WallClock::UnixSeconds(), start + 3);
    LocalDateTime now = WallClock::Local();
    EXPECT_EQ(now.day, 5);
    EXPECT_EQ(now.hour, 0);
    // 23:59:58 plus 3 s is 00:00:01 on the next day.
    EXPECT_EQ(now.second, 1);
    // Jumps forward without any frames: 00:00:01 becomes 01:00:01.
    WallClock::Advance(3600);
    EXPECT_EQ(WallClock::Local().hour, 1);
}

TEST(WallClock, EachTestStartsOnTheRealClock)
{
    TestApp app;
    EXPECT_FALSE(WallClock::IsSet());
    // Leaves a set clock behind on purpose, so the restart has something to undo before the next
    // check.
    WallClock::Set(0);
    app.Restart();
    EXPECT_FALSE(WallClock::IsSet());
}
