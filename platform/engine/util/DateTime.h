#pragma once
/// A calendar date and time of day in the proleptic Gregorian calendar, from
/// 0001-01-01 00:00:00 to 9999-12-31 23:59:59.999999, at microsecond
/// resolution. It carries no time zone: the clock says whether a value is UTC
/// or local time.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Days of the week, numbered as in the C library (Sunday 0).
enum class Weekday { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime
{
public:
    using Duration = std::chrono::microseconds;

    /// The earliest representable value, 0001-01-01 00:00:00 (what unreadable
    /// date texts read as).
    static constexpr DateTime MinValue() { return DateTime(0); }
    /// The latest representable value, 9999-12-31 23:59:59.999999.
    static DateTime MaxValue();

    /// The earliest value, as MinValue().
    constexpr DateTime() = default;

    /// The value for these calendar fields, or none when a field is out of
    /// range (month 1-12, day within its month, hour 0-23, minute and second
    /// 0-59, year 1-9999).
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0,
        int minute = 0, int second = 0, int microsecond = 0);
    /// The UTC date and time of a Unix time (seconds since 1970-01-01 UTC),
    /// clamped to the representable range.
    static DateTime FromUnixSeconds(std::int64_t seconds);
    /// Seconds since 1970-01-01 00:00:00, rounded toward minus infinity.
    std::int64_t ToUnixSeconds() const;
    /// Microseconds since MinValue().
    constexpr std::int64_t Ticks() const { return _ticks; }

    int Year() const;
    /// 1 (January) to 12.
    int Month() const;
    /// Day of the month, 1 to 31.
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Microsecond() const;
    Weekday DayOfWeek() const;
    /// Weekday counted from Monday: Monday 0, Tuesday 1, ..., Sunday 6.
    int DaysSinceMonday() const;
    /// Day of the year, 1 to 366.
    int DayOfYear() const;

    /// The same date at 00:00:00.
    DateTime Date() const;
    /// Calendar arithmetic; results are clamped to [MinValue, MaxValue].
    DateTime AddDays(std::int64_t days) const;
    DateTime AddHours(std::int64_t hours) const;
    DateTime AddMinutes(std::int64_t minutes) const;
    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime Add(Duration duration) const;

    /// Whole days from `earlier` to this value, truncated toward zero
    /// (negative when `earlier` is later).
    std::int64_t WholeDaysSince(DateTime earlier) const;

    /// "YYYY-MM-DD" (ISO 8601 calendar date).
    std::string ToIsoDate() const;
    /// "YYYY-MM-DD HH:MM:SS": a culture-neutral date and time text that
    /// ParseDateTime reads back exactly (to the second).
    std::string ToDateTimeText() const;

    /// Reads "YYYY-MM-DD"; leading and trailing blanks are ignored. None for
    /// anything else, including impossible dates such as 2023-02-29.
    static std::optional<DateTime> TryParseIsoDate(std::string_view text);
    /// Reads a date, optionally followed by ' ' or 'T' and "HH:MM" or
    /// "HH:MM:SS" and an optional 'Z'; leading and trailing blanks are ignored.
    static std::optional<DateTime> TryParseDateTime(std::string_view text);
    /// TryParseIsoDate, or MinValue() when the text does not parse.
    static DateTime ParseIsoDate(std::string_view text);
    /// TryParseDateTime, or MinValue() when the text does not parse.
    static DateTime ParseDateTime(std::string_view text);

    static bool IsLeapYear(int year);
    /// Days in the month (1-12) of the year; 0 for a month out of range.
    static int DaysInMonth(int year, int month);

    friend constexpr auto operator<=>(DateTime, DateTime) = default;
    friend Duration operator-(DateTime a, DateTime b) { return Duration(a._ticks - b._ticks); }

private:
    constexpr explicit DateTime(std::int64_t ticks) : _ticks(ticks) {}
    static DateTime FromTicksClamped(std::int64_t ticks);
    std::int64_t _ticks = 0;
};
