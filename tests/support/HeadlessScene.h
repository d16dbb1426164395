#pragma once
/// Headless scene harness for tests: one Engine, a log capture, a wall clock
/// that stands still until the test moves it, a scene built from a builder,
/// and frame steps at a chosen time step. No window, no
/// sound: the input and render stages are empty unless a test installs them.
///
///     TEST_F(HeadlessSceneTest, Something)
///     {
///         Load([](Scene& s) { s.CreateGameObject("Root")->AddComponent<Probe>(); });
///         StepFrames(3);
///         EXPECT_TRUE(log.Contains("..."));
///     }
///
/// Pointer helpers (tap, drag a polyline through a field) belong in
/// tests/support next to this header, added by the UI layer.

#include "platform/engine/EngineCore.h"
#include "platform/engine/util/Clock.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

/// The harness without GoogleTest's fixture base, for tests that need two
/// phases or their own fixture.
class HeadlessScene
{
public:
    /// The step used by StepFrames unless given (the headless backend's 1/60 s).
    static constexpr float kDefaultStepSeconds = 1.0f / 60.0f;
    /// Where the harness clock starts: Monday 2026-01-05 09:00:00 UTC.
    static constexpr std::int64_t kDefaultUnixSeconds = 1767603600;

    HeadlessScene();
    ~HeadlessScene();
    HeadlessScene(const HeadlessScene&) = delete;
    HeadlessScene& operator=(const HeadlessScene&) = delete;

    /// Registers `builder` under `name` and loads it at once; returns the scene.
    Scene& Load(SceneBuilder builder, std::string name = "test");
    /// Runs `count` frames of `stepSeconds` each.
    void StepFrames(int count, float stepSeconds = kDefaultStepSeconds);
    /// Runs frames of `stepSeconds` until `seconds` of real time have passed
    /// (rounded up to whole frames); returns the number of frames run.
    int StepSeconds(float seconds, float stepSeconds = kDefaultStepSeconds);

    /// Destroys every scene and the engine now (OnDisable/OnDestroy run).
    /// Called by HeadlessSceneTest::TearDown, so that components may write
    /// into members of the test fixture until the end.
    void Shutdown();

    /// Every log line written while the harness exists (declared first, so
    /// it still records what the engine logs while it shuts down).
    LogCapture log;
    /// The installed wall clock (UTC, offset 0): set the date, the time and
    /// the zone with its setters; frames do not move it.
    FixedClock clock{DateTime::FromUnixSeconds(kDefaultUnixSeconds)};

private:
    ScopedClock _clockInstall{clock};
    std::unique_ptr<Engine> _engine;

public:
    /// The engine (valid until Shutdown).
    Engine& engine;
};

/// GoogleTest fixture form of HeadlessScene.
class HeadlessSceneTest : public ::testing::Test, public HeadlessScene
{
protected:
    void TearDown() override { Shutdown(); }
};
