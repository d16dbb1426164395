/*
 * Checks that a clock can be swapped for the current one within a scope, that a fixed clock
 * converts between UTC and local time, and that the system clock follows the machine. ScopedClock
 * installs a clock for its own lifetime, and code then reads it through Clock::Current().
 */
#include "platform/engine/util/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace
{
// Only for valid fields: value() on a rejected date throws and fails the test.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTime::FromCivil(y, mo, d, h, mi, s).value();
}
} // namespace

TEST(Clock, ScopedClockInstallsAndRestores)
{
    // Addresses are compared throughout, since the same clock object must come back, not an equal
    // one.
    Clock* before = &Clock::Current();
    FixedClock outer(At(2024, 1, 1));
    {
        ScopedClock installOuter(outer);
        EXPECT_EQ(&Clock::Current(), &outer);
        FixedClock inner(At(2025, 1, 1));
        {
            ScopedClock installInner(inner);
            EXPECT_EQ(Clock::Current().UtcNow(), At(2025, 1, 1));
        }
        EXPECT_EQ(&Clock::Current(), &outer);
    }
    EXPECT_EQ(&Clock::Current(), before);
    EXPECT_EQ(&Clock::Current(), &Clock::System());
}

TEST(Clock, FixedClockInAnOffsetZoneSeparatesUtcAndLocalDays)
{
    // 22:30 UTC on Tuesday 2024-12-31 is already Wednesday 2025-01-01 in UTC+2.
    FixedClock clock(At(2024, 12, 31, 22, 30));
    clock.SetZone(2 * 3600, "EET");
    ScopedClock install(clock);

    // Refers to the installed clock itself, so later changes made through clock are visible here.
    const Clock& now = Clock::Current();
    EXPECT_EQ(now.TimeZoneName(), "EET");
    EXPECT_EQ(now.UtcOffsetSeconds(), 7200);
    EXPECT_EQ(now.UtcNow().ToIsoDate(), "2024-12-31");
    EXPECT_EQ(now.UtcNow().DayOfWeek(), Weekday::Tuesday);
    EXPECT_EQ(now.LocalNow(), At(2025, 1, 1, 0, 30));
    EXPECT_EQ(now.LocalNow().DayOfWeek(), Weekday::Wednesday);

    // West of UTC the local day lags behind: 01:00 UTC is the previous evening.
    clock.SetZone(-5 * 3600, "EST");
    clock.SetUtcNow(At(2024, 3, 1, 1, 0));
    // 01:00 less 5 h is 20:00 on the day before, which in 2024 is 29 February.
    EXPECT_EQ(now.LocalNow(), At(2024, 2, 29, 20, 0));

    clock.SetLocalNow(At(2024, 3, 1, 9, 0));
    // The inverse direction: 09:00 local plus 5 h is 14:00 UTC.
    EXPECT_EQ(now.UtcNow(), At(2024, 3, 1, 14, 0));

    clock.Advance(std::chrono::hours(24 * 365));
    EXPECT_EQ(now.UtcNow(), At(2025, 3, 1, 14, 0)) << "2024-03-01 plus 365 days crosses no leap day";
}

TEST(Clock, SystemClockFollowsTheMachineClockAndZone)
{
    const SystemClock clock;
    const std::time_t before = std::time(nullptr);
    const DateTime utc = clock.UtcNow();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(utc.ToUnixSeconds(), before);
    EXPECT_LE(utc.ToUnixSeconds(), after);

    // Force a zone with no daylight saving so the expected offset is fixed.
    const char* previous = std::getenv("TZ");
    // Copied because the setenv below may invalidate the pointer from getenv.
    std::string saved = previous ? previous : "";
    // POSIX offsets count westward, so -3 means three hours ahead of UTC.
    setenv("TZ", "<XYZ>-3", 1);
    EXPECT_EQ(clock.UtcOffsetSeconds(), 3 * 3600);
    EXPECT_EQ(clock.TimeZoneName(), "XYZ");
    const DateTime local = clock.LocalNow();
    const DateTime utcAgain = clock.UtcNow();
    // Counts are in microseconds. The two times are read one after the other, so up to 2 s of
    // drift is allowed.
    EXPECT_LE(std::abs((local - utcAgain).count() - 3LL * 3600 * 1000000), 2LL * 1000000);
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
