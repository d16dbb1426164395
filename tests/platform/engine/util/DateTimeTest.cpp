/*
 * Checks calendar arithmetic, weekdays, Unix time and text conversion of DateTime, mostly through
 * tables of cases with a trace naming the failing row. Two rules recur: arithmetic that leaves the
 * supported years 1 to 9999 stops at the nearest end, and text that cannot be parsed yields the
 * earliest date instead of an error. Expected values are themselves built from civil fields, so
 * the first test, which reads those fields back one by one, supports the others.
 */
#include "platform/engine/util/DateTime.h"

#include <gtest/gtest.h>

namespace
{
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTime::FromCivil(y, mo, d, h, mi, s).value();
}
} // namespace

TEST(DateTime, CivilFieldsRoundTripAndInvalidFieldsAreRejected)
{
    DateTime t = At(2024, 2, 29, 13, 45, 59);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 45);
    EXPECT_EQ(t.Second(), 59);
    // 31 days of January plus 29 gives 60, counting from 1.
    EXPECT_EQ(t.DayOfYear(), 60);

    struct Bad
    {
        int y, mo, d, h, mi, s;
    };
    // Each row breaks one field. 1900 is divisible by 100 but not by 400, so it has no 29
    // February; hour 24 and second 60 are rejected too, so there is no room for a leap second.
    const Bad bad[] = {{2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0}, {10000, 1, 1, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0}};
    for (const Bad& b : bad)
    {
        SCOPED_TRACE(testing::Message() << b.y << "-" << b.mo << "-" << b.d << " " << b.h << ":" << b.mi << ":" << b.s);
        EXPECT_FALSE(DateTime::FromCivil(b.y, b.mo, b.d, b.h, b.mi, b.s).has_value());
    }
    EXPECT_TRUE(DateTime::FromCivil(2000, 2, 29).has_value()) << "2000 is a leap year";
}

TEST(DateTime, WeekdaysOfKnownDates)
{
    struct Case
    {
        int y, mo, d;
        Weekday weekday;
        // Monday is 0 and Sunday is 6, whatever numbering Weekday itself uses.
        int sinceMonday;
    };
    const Case cases[] = {
        {1, 1, 1, Weekday::Monday, 0},
        {1970, 1, 1, Weekday::Thursday, 3},
        {2000, 2, 29, Weekday::Tuesday, 1},
        {2024, 3, 3, Weekday::Sunday, 6},
        {2026, 12, 23, Weekday::Wednesday, 2},
        {2027, 1, 2, Weekday::Saturday, 5},
        {9999, 12, 31, Weekday::Friday, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d);
        // The last second of the day shows that the time of day does not push the weekday forward.
        DateTime t = At(c.y, c.mo, c.d, 23, 59, 59);
        EXPECT_EQ(t.DayOfWeek(), c.weekday);
        EXPECT_EQ(t.DaysSinceMonday(), c.sinceMonday);
    }
}

TEST(DateTime, DayArithmeticAcrossMonthYearAndLeapDays)
{
    struct Case
    {
        DateTime from;
        int days;
        DateTime expected;
    };
    // Covers month ends, year ends and leap days both ways, and a row at 18:00 whose hour must be
    // kept. 2100 is not a leap year, so the day before 1 March is the 28th; 2024 needs 366 days to
    // reach the next January, 2023 only 365.
    const Case cases[] = {
        {At(2024, 1, 31), 1, At(2024, 2, 1)},
        {At(2024, 2, 28), 1, At(2024, 2, 29)},
        {At(2023, 2, 28), 1, At(2023, 3, 1)},
        {At(2024, 12, 31, 18), 1, At(2025, 1, 1, 18)},
        {At(2025, 1, 1), -1, At(2024, 12, 31)},
        {At(2024, 3, 1), -1, At(2024, 2, 29)},
        {At(2100, 3, 1), -1, At(2100, 2, 28)},
        {At(2024, 1, 1), 366, At(2025, 1, 1)},
        {At(2023, 1, 1), 365, At(2024, 1, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from.ToDateTimeText() << " + " << c.days);
        EXPECT_EQ(c.from.AddDays(c.days), c.expected);
        // Counting back must give the same number, including its sign.
        EXPECT_EQ(c.expected.WholeDaysSince(c.from), c.days);
    }

    EXPECT_EQ(At(2024, 12, 31, 23, 30).AddMinutes(45), At(2025, 1, 1, 0, 15));
    EXPECT_EQ(At(2024, 3, 10, 12).Date(), At(2024, 3, 10));
    // Whole days truncate toward zero in both directions.
    EXPECT_EQ(At(2024, 3, 11, 11).WholeDaysSince(At(2024, 3, 10, 12)), 0);
    // From the 10th at 13:00 to the 12th at 12:00 is 47 h, so one whole day. The reverse is -47 h
    // and gives -1, where rounding down would give -2.
    EXPECT_EQ(At(2024, 3, 12, 12).WholeDaysSince(At(2024, 3, 10, 13)), 1);
    EXPECT_EQ(At(2024, 3, 10, 13).WholeDaysSince(At(2024, 3, 12, 12)), -1);
    // The earliest date lies many days before any real date.
    EXPECT_GT(At(2024, 1, 1).WholeDaysSince(DateTime::MinValue()), 700000);
}

TEST(DateTime, ArithmeticClampsToTheRepresentableRange)
{
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    // This many days would overflow if simply converted to a smaller unit, so the limit has to act
    // before the multiplication; the sign picks the end.
    EXPECT_EQ(At(2024, 1, 1).AddDays(INT64_MAX), DateTime::MaxValue());
    EXPECT_EQ(At(2024, 1, 1).AddDays(INT64_MIN), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().ToIsoDate(), "9999-12-31");
}

TEST(DateTime, UnixSeconds)
{
    EXPECT_EQ(DateTime::FromUnixSeconds(0), At(1970, 1, 1));
    // 1709164800 / 86400 is exactly 19782 days, hence midnight.
    EXPECT_EQ(DateTime::FromUnixSeconds(1709164800), At(2024, 2, 29));
    // Before 1970 the day must be rounded down: -1 s belongs to 31 December with 23:59:59, not to
    // 1 January with a negative time.
    EXPECT_EQ(DateTime::FromUnixSeconds(-1), At(1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(At(1969, 12, 31, 23, 59, 59).ToUnixSeconds(), -1);
    EXPECT_EQ(At(2024, 2, 29).ToUnixSeconds(), 1709164800);
}

TEST(DateTime, IsoDateTextRoundTrip)
{
    const DateTime dates[] = {At(1, 1, 1), At(999, 12, 31), At(2024, 2, 29), At(2026, 12, 23), At(9999, 12, 31)};
    for (DateTime d : dates)
    {
        std::string text = d.ToIsoDate();
        SCOPED_TRACE(text);
        // Years are padded to four digits, so even year 1 gives ten characters.
        EXPECT_EQ(text.size(), 10u);
        EXPECT_EQ(DateTime::ParseIsoDate(text), d);
        EXPECT_EQ(DateTime::ParseDateTime(d.ToDateTimeText()), d);
    }
    EXPECT_EQ(At(999, 3, 4).ToIsoDate(), "0999-03-04");
    EXPECT_EQ(At(2024, 2, 29, 7, 8, 9).ToDateTimeText(), "2024-02-29 07:08:09");
    // The general parser also takes a T separator and a closing Z, and below it outer spaces, a
    // time without seconds or no time at all.
    EXPECT_EQ(DateTime::ParseDateTime("2024-02-29T07:08:09Z"), At(2024, 2, 29, 7, 8, 9));
    EXPECT_EQ(DateTime::ParseDateTime(" 2024-02-29 07:08 "), At(2024, 2, 29, 7, 8));
    EXPECT_EQ(DateTime::ParseDateTime("2024-02-29"), At(2024, 2, 29));
}

TEST(DateTime, UnparseableTextReadsAsTheEarliestDate)
{
    // Mixes wrong digit counts, separators and field order with impossible dates and times,
    // trailing characters, times cut short, a sign in place of a digit, and full-width digits,
    // which are not ASCII.
    const char* bad[] = {"", "   ", "yesterday", "2024-2-29", "2024/02/29", "2023-02-29", "2024-02-30",
        "2024-13-01", "0000-01-01", "24-02-29", "2024-02-29x", "12/23/2026 00:00:00", "2024-02-29 25:00",
        "2024-02-29 10:61", "2024-02-29 10:", "2024-02-29T", "2024-02-29 10:00:5", "+024-02-29", "２０２４-02-29"};
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(DateTime::ParseDateTime(text), DateTime::MinValue());
        // The optional result lets a caller tell a failure from a real date, which the fallback
        // above cannot.
        EXPECT_FALSE(DateTime::TryParseDateTime(text).has_value());
    }
    EXPECT_EQ(DateTime::ParseIsoDate("2024-02-29 10:00"), DateTime::MinValue()) << "the ISO date parser wants a date only";
}
