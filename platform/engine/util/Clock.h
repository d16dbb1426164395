#pragma once
/// The wall clock behind one injectable interface: game code asks
/// Clock::Current() for the UTC or local date and time, and tests install a
/// FixedClock to choose the date, the weekday and the time zone.

#include "platform/engine/util/DateTime.h"

#include <string>
#include <utility>

class Clock
{
public:
    virtual ~Clock() = default;

    /// The current date and time in UTC.
    virtual DateTime UtcNow() const = 0;
    /// The current date and time in the local time zone.
    virtual DateTime LocalNow() const = 0;
    /// The local zone's offset from UTC now, in seconds (east positive).
    virtual int UtcOffsetSeconds() const = 0;
    /// The local zone's abbreviation now ("UTC", "CET", "CEST" ...).
    virtual std::string TimeZoneName() const = 0;

    /// The installed clock (the system clock unless something was installed).
    static Clock& Current();
    /// Installs `clock` (not owned; it must outlive its installation) and
    /// returns the previous one. nullptr reinstalls the system clock.
    static Clock* Install(Clock* clock);
    /// The machine's clock, always available.
    static Clock& System();
};

/// The machine's clock: UTC from the system clock, local time and zone through
/// localtime_r (the TZ variable and /etc/localtime).
class SystemClock final : public Clock
{
public:
    DateTime UtcNow() const override;
    DateTime LocalNow() const override;
    int UtcOffsetSeconds() const override;
    std::string TimeZoneName() const override;
};

/// A clock that stands still until moved, with a fixed UTC offset. For tests
/// and the headless harness.
class FixedClock final : public Clock
{
public:
    /// UTC at `utcNow`, in a zone named "UTC" with offset 0.
    explicit FixedClock(DateTime utcNow = DateTime::MinValue()) : _utcNow(utcNow) {}

    DateTime UtcNow() const override { return _utcNow; }
    DateTime LocalNow() const override { return _utcNow.AddSeconds(_offsetSeconds); }
    int UtcOffsetSeconds() const override { return _offsetSeconds; }
    std::string TimeZoneName() const override { return _zoneName; }

    /// Sets the current UTC date and time.
    void SetUtcNow(DateTime utcNow) { _utcNow = utcNow; }
    /// Sets the current local date and time; UTC follows from the offset.
    void SetLocalNow(DateTime localNow) { _utcNow = localNow.AddSeconds(-_offsetSeconds); }
    /// Moves the clock by a (possibly negative) duration.
    void Advance(DateTime::Duration duration) { _utcNow = _utcNow.Add(duration); }
    /// Sets the local zone: offset from UTC in seconds (east positive) and name.
    void SetZone(int offsetSeconds, std::string name)
    {
        _offsetSeconds = offsetSeconds;
        _zoneName = std::move(name);
    }

private:
    DateTime _utcNow;
    int _offsetSeconds = 0;
    std::string _zoneName = "UTC";
};

/// Installs a clock for the lifetime of this object and puts the previous one
/// back afterwards (tests).
class ScopedClock
{
public:
    explicit ScopedClock(Clock& clock) : _previous(Clock::Install(&clock)) {}
    ~ScopedClock() { Clock::Install(_previous); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* _previous;
};
