#pragma once
/// Frame time, read by components. The engine advances it at the start of
/// every frame (Engine::Step); all values are seconds.

class Time
{
public:
    /// Scaled time of this frame: min(step, maximumDeltaTime) * timeScale.
    static float deltaTime();
    /// Real time of this frame, bounded by maximumDeltaTime.
    static float unscaledDeltaTime();
    /// deltaTime smoothed over recent frames (exponential moving average).
    static float smoothDeltaTime();
    /// Scaled time since the engine started (the sum of deltaTime).
    static float time();
    /// Bounded real time since the engine started (the sum of unscaledDeltaTime).
    static float unscaledTime();
    /// Real time since the engine started (the sum of the unbounded steps).
    static float realtimeSinceStartup();
    /// Frames started so far; 1 during the first frame.
    static int frameCount();

    /// Game speed: 1 is normal, 0 freezes scaled time. Negative values are taken as 0.
    static float timeScale();
    static void SetTimeScale(float scale);
    /// The longest single step the game sees (default 1/3 s); longer real
    /// steps are shortened to it so a stall does not make things jump.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    /// The same clocks at double precision, for deadlines.
    static double timeAsDouble();
    static double realtimeAsDouble();
};
