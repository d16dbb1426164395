/*
 * Keeps the engine's clocks in one static state and gives components read access to them. Readers
 * return the stored values without computing anything, and the setters check their input before
 * storing it. The clocks are kept as doubles and narrowed to float only on return.
 */
#include "platform/engine/Time.h"

#include "platform/engine/internal/EngineState.h"
#include "platform/log/Log.h"

#include <cmath>

EngineInternal::TimeState& EngineInternal::Clock()
{
    static TimeState state;
    return state;
}

using EngineInternal::Clock;

float Time::deltaTime() { return Clock().deltaTime; }
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return Clock().smoothDeltaTime; }
float Time::time() { return static_cast<float>(Clock().time); }
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Clock().realtime); }
int Time::frameCount() { return Clock().frameCount; }
float Time::timeScale() { return Clock().timeScale; }
float Time::maximumDeltaTime() { return Clock().maximumDeltaTime; }
double Time::timeAsDouble() { return Clock().time; }
double Time::realtimeAsDouble() { return Clock().realtime; }

void Time::SetTimeScale(float scale)
{
    // Written as a negated comparison so that NaN, which fails each comparison, also ends up as 0.
    if (!(scale >= 0.0f))
    {
        Log::Warning("Time: a time scale must not be negative; using 0");
        scale = 0.0f;
    }
    Clock().timeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds)
{
    // Zero, negative and NaN steps all land here and leave the old limit in place.
    if (!(seconds > 0.0f))
    {
        Log::Warning("Time: the maximum step must be positive; keeping " + std::to_string(Clock().maximumDeltaTime));
        return;
    }
    Clock().maximumDeltaTime = seconds;
}
