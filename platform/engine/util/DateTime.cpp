/*
 * Holds a date and time as one count of microseconds since 0001-01-01 00:00:00, so ordering and
 * arithmetic are plain integer work and calendar fields are worked out on demand. Calendar fields
 * and parsed texts go through FromCivil, which rejects bad values; Unix times and the Add methods
 * saturate their 64-bit arithmetic and then clamp in FromTicksClamped. Both routes keep the count
 * between 0 and kMaxTicks. The getters and formatters rely on that, since their divisions and
 * remainders would go wrong on a negative count.
 */
#include "platform/engine/util/DateTime.h"

#include <cstdio>
#include <limits>

namespace
{
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
constexpr std::int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
constexpr std::int64_t kMicrosPerDay = 24 * kMicrosPerHour;

// Day number (days since 0001-01-01) of 1970-01-01.
constexpr std::int64_t kUnixEpochDay = 719162;
// Day number of 9999-12-31.
constexpr std::int64_t kLastDay = 3652058;
// Last microsecond of the last day, about 3.2e17, which leaves ample headroom in 64 bits for
// differences between two values.
constexpr std::int64_t kMaxTicks = (kLastDay + 1) * kMicrosPerDay - 1;

struct Civil
{
    int year;
    int month;
    int day;
};

// Hinnant's days_from_civil, shifted so that 0001-01-01 is day 0. Exact for
// the proleptic Gregorian calendar; constant time.
std::int64_t DaysFromCivil(int year, int month, int day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end, where it shifts no other month.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // (153 * m + 2) / 5 gives the days before month m counted from March: 0 for March, 31 for
    // April, 61 for May.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    // For 2024-03-01, yearOfEra is 24 and dayOfYear 0, giving 8760 + 6 - 0 = 8766; 2024-02-29
    // gives 8765, the day before.
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is Hinnant's offset to 1970-01-01; we count from 0001-01-01.
    return era * 146097 + dayOfEra - 719468 + kUnixEpochDay;
}

// Hinnant's civil_from_days, inverse of DaysFromCivil.
Civil CivilFromDays(std::int64_t dayNumber)
{
    const std::int64_t z = dayNumber - kUnixEpochDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // The corrections take out leap days before dividing by 365. For dayOfEra 8765 (2024-02-29),
    // 8765 - 6 = 8759 gives year 23, whereas 8765 / 365 would already give 24.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// Rounds toward minus infinity where C++ division truncates: FloorDiv(-1, 1000000) is -1, not 0.
// ToUnixSeconds needs this for moments before 1970.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Saturating a + b for the calendar arithmetic.
std::int64_t AddSaturated(std::int64_t a, std::int64_t b)
{
    std::int64_t result;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &result))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return result;
}

std::int64_t MulSaturated(std::int64_t a, std::int64_t b)
{
    std::int64_t result;
    if (__builtin_mul_overflow(a, b, &result))
        return ((a < 0) != (b < 0)) ? std::numeric_limits<std::int64_t>::min()
                                    : std::numeric_limits<std::int64_t>::max();
    return result;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads exactly `digits` decimal digits at `pos`, advancing it.
bool ReadNumber(std::string_view text, std::size_t& pos, int digits, int& value)
{
    // On failure neither pos nor value changes. Signs and blanks are not digits, so the field must
    // be filled out with leading zeros.
    if (pos + digits > text.size())
        return false;
    int result = 0;
    for (int i = 0; i < digits; ++i)
    {
        char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    pos += digits;
    value = result;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// Checks only the shape, so "2023-13-45" passes here and is refused later by FromCivil. On failure
// pos and some of the fields may already have moved, so callers must give up.
bool ReadDate(std::string_view text, std::size_t& pos, int& year, int& month, int& day)
{
    return ReadNumber(text, pos, 4, year) && Expect(text, pos, '-') && ReadNumber(text, pos, 2, month)
        && Expect(text, pos, '-') && ReadNumber(text, pos, 2, day);
}
} // namespace

DateTime DateTime::MaxValue()
{
    return DateTime(kMaxTicks);
}

// Negative counts become the earliest value and counts past kMaxTicks the latest, so date
// arithmetic never fails but can lose information: adding a day to MaxValue() and taking it off
// again ends a day earlier.
DateTime DateTime::FromTicksClamped(std::int64_t ticks)
{
    if (ticks < 0)
        return DateTime(0);
    if (ticks > kMaxTicks)
        return DateTime(kMaxTicks);
    return DateTime(ticks);
}

bool DateTime::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kDays[month - 1];
}

std::optional<DateTime> DateTime::FromCivil(
    int year, int month, int day, int hour, int minute, int second, int microsecond)
{
    // A second of 60 is refused, so leap seconds cannot be represented.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)
        || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || microsecond < 0 || microsecond >= kMicrosPerSecond)
        return std::nullopt;
    // The 64-bit constants widen each product; 23 hours in microseconds would not fit in an int.
    const std::int64_t ticks = DaysFromCivil(year, month, day) * kMicrosPerDay + hour * kMicrosPerHour
        + minute * kMicrosPerMinute + second * kMicrosPerSecond + microsecond;
    return DateTime(ticks);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds)
{
    // Saturating first keeps a huge count of seconds from wrapping round into a plausible date;
    // the clamp then brings it to the nearest end.
    return FromTicksClamped(
        AddSaturated(MulSaturated(seconds, kMicrosPerSecond), kUnixEpochDay * kMicrosPerDay));
}

std::int64_t DateTime::ToUnixSeconds() const
{
    return FloorDiv(_ticks - kUnixEpochDay * kMicrosPerDay, kMicrosPerSecond);
}

int DateTime::Year() const
{
    return CivilFromDays(_ticks / kMicrosPerDay).year;
}

int DateTime::Month() const
{
    return CivilFromDays(_ticks / kMicrosPerDay).month;
}

int DateTime::Day() const
{
    return CivilFromDays(_ticks / kMicrosPerDay).day;
}

int DateTime::Hour() const
{
    return static_cast<int>(_ticks % kMicrosPerDay / kMicrosPerHour);
}

int DateTime::Minute() const
{
    // The remainder drops whole hours, then the division counts minutes: 13:45:30 leaves 2730
    // seconds, which is 45 minutes.
    return static_cast<int>(_ticks % kMicrosPerHour / kMicrosPerMinute);
}

int DateTime::Second() const
{
    return static_cast<int>(_ticks % kMicrosPerMinute / kMicrosPerSecond);
}

int DateTime::Microsecond() const
{
    return static_cast<int>(_ticks % kMicrosPerSecond);
}

// Adding 1 puts day 0 on the enum's Monday, which is 1. For 1970-01-01, (719162 + 1) % 7 is 4,
// Thursday.
Weekday DateTime::DayOfWeek() const
{
    // 0001-01-01 was a Monday in the proleptic Gregorian calendar.
    return static_cast<Weekday>((_ticks / kMicrosPerDay + 1) % 7);
}

int DateTime::DaysSinceMonday() const
{
    return static_cast<int>((_ticks / kMicrosPerDay) % 7);
}

int DateTime::DayOfYear() const
{
    const std::int64_t dayNumber = _ticks / kMicrosPerDay;
    // For 2024-03-01 the distance from 1 January is 60 days, so the result is 61.
    return static_cast<int>(dayNumber - DaysFromCivil(CivilFromDays(dayNumber).year, 1, 1)) + 1;
}

DateTime DateTime::Date() const
{
    return DateTime(_ticks - _ticks % kMicrosPerDay);
}

DateTime DateTime::Add(Duration duration) const
{
    return FromTicksClamped(AddSaturated(_ticks, duration.count()));
}

DateTime DateTime::AddDays(std::int64_t days) const
{
    // The product may saturate, and Add saturates again before clamping, so an extreme count of
    // days ends at MinValue() or MaxValue().
    return Add(Duration(MulSaturated(days, kMicrosPerDay)));
}

DateTime DateTime::AddHours(std::int64_t hours) const
{
    return Add(Duration(MulSaturated(hours, kMicrosPerHour)));
}

DateTime DateTime::AddMinutes(std::int64_t minutes) const
{
    return Add(Duration(MulSaturated(minutes, kMicrosPerMinute)));
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const
{
    return Add(Duration(MulSaturated(seconds, kMicrosPerSecond)));
}

// Counts full 24-hour spans, not midnights: from 23:00 to 01:00 the next day is 0. Take Date() of
// both values first to count calendar days.
std::int64_t DateTime::WholeDaysSince(DateTime earlier) const
{
    // Ticks stay within ±3.2e17, so the difference cannot overflow; C++
    // division truncates toward zero.
    return (_ticks - earlier._ticks) / kMicrosPerDay;
}

std::string DateTime::ToIsoDate() const
{
    const Civil c = CivilFromDays(_ticks / kMicrosPerDay);
    // Years never pass 9999, so the text is 10 characters plus the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", c.year, c.month, c.day);
    return buffer;
}

std::string DateTime::ToDateTimeText() const
{
    const Civil c = CivilFromDays(_ticks / kMicrosPerDay);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(),
        Minute(), Second());
    return buffer;
}

std::optional<DateTime> DateTime::TryParseIsoDate(std::string_view text)
{
    text = Trim(text);
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0;
    if (!ReadDate(text, pos, year, month, day) || pos != text.size())
        return std::nullopt;
    return FromCivil(year, month, day);
}

std::optional<DateTime> DateTime::TryParseDateTime(std::string_view text)
{
    text = Trim(text);
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0;
    if (!ReadDate(text, pos, year, month, day))
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T'))
    {
        // Trimming has already removed trailing blanks, so a separator here must be followed by a
        // time; "2024-03-01T" is refused.
        ++pos;
        if (!ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minute))
            return std::nullopt;
        // The comma expression steps over the colon before reading. Without a colon the seconds
        // stay 0; with one, two digits must follow, so "09:30:" fails.
        if (pos < text.size() && text[pos] == ':' && !(++pos, ReadNumber(text, pos, 2, second)))
            return std::nullopt;
        // The 'Z' is accepted and dropped without any zone conversion, and only after a time.
        if (pos < text.size() && text[pos] == 'Z')
            ++pos;
    }
    // Leftover characters, such as fractional seconds, make the whole text unreadable.
    if (pos != text.size())
        return std::nullopt;
    return FromCivil(year, month, day, hour, minute, second);
}

// A failed parse looks the same as a valid "0001-01-01"; callers that must tell them apart need
// TryParseIsoDate.
DateTime DateTime::ParseIsoDate(std::string_view text)
{
    return TryParseIsoDate(text).value_or(MinValue());
}

DateTime DateTime::ParseDateTime(std::string_view text)
{
    return TryParseDateTime(text).value_or(MinValue());
}
