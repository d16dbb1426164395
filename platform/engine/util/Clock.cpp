#include "platform/engine/util/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace
{
std::atomic<Clock*> g_installed{nullptr};

struct LocalTime
{
    std::tm fields{};
    bool ok = false;
};

LocalTime LocalTimeNow(std::time_t& seconds)
{
    LocalTime result;
    // localtime_r, unlike localtime, need not reread TZ; tzset makes a zone
    // change made while the game runs take effect.
    tzset();
    seconds = std::time(nullptr);
    result.ok = localtime_r(&seconds, &result.fields) != nullptr;
    return result;
}
} // namespace

Clock& Clock::System()
{
    static SystemClock instance;
    return instance;
}

Clock& Clock::Current()
{
    Clock* clock = g_installed.load(std::memory_order_acquire);
    return clock ? *clock : System();
}

Clock* Clock::Install(Clock* clock)
{
    Clock* previous = g_installed.exchange(clock, std::memory_order_acq_rel);
    return previous;
}

DateTime SystemClock::UtcNow() const
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch);
    return DateTime::FromUnixSeconds(0).Add(micros);
}

DateTime SystemClock::LocalNow() const
{
    // Local time is UTC plus the zone's offset at this instant, so daylight
    // saving changes apply; the sub-second part comes from the UTC reading.
    const DateTime utc = UtcNow();
    return utc.AddSeconds(UtcOffsetSeconds());
}

int SystemClock::UtcOffsetSeconds() const
{
    std::time_t seconds;
    LocalTime local = LocalTimeNow(seconds);
    if (!local.ok)
        return 0;
    return static_cast<int>(local.fields.tm_gmtoff);
}

std::string SystemClock::TimeZoneName() const
{
    std::time_t seconds;
    LocalTime local = LocalTimeNow(seconds);
    if (!local.ok || local.fields.tm_zone == nullptr)
        return "UTC";
    return local.fields.tm_zone;
}
