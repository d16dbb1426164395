// frame_bench: the cost of one whole frame (engine step, layers drawn,
// present) of a registered scene at 768 × 1024.
//
//   build/bin/frame_bench                       headless, software renderer
//   xvfb-run -a build/bin/frame_bench           and a window, accelerated renderer
//   build/bin/frame_bench --scenes=title,gallery
//   build/bin/frame_bench --benchmark_filter=Scribble   the ink lab's free field while a
//                                                       child scribbles on and on
//   build/bin/frame_bench --scenes=exam         the game scene with a notebook exam open and a
//                                               child writing a digit every 2.5 s
//   build/bin/frame_bench --scenes=pets         the game scene's aquarium with every decoration
//                                               owned and placed and every pet swimming

#include "app/GameScene.h"
#include "app/GameScreens.h"
#include "app/Replay.h"
#include "app/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/device/FrameRenderer.h"
#include "platform/device/PointerInput.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DecoUIItem.h"
#include "progress/PetsScreen.h"
#include "progress/SaveKeys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kWidth = 768;
constexpr int kHeight = 1024;
constexpr float kStep = 1.0f / 60.0f;
// Frames run before timing, so text and pictures are rasterised and cached.
constexpr int kWarmUpFrames = 5;

// The exam scene: lesson and the writing hand (reference-canvas units, seconds).
constexpr const char* kExamScene = "exam";
constexpr const char* kExamLesson = "add-within-10";
constexpr float kFieldCentreX = 538.0f; // first field of the two-digit row at a 3:4 window
constexpr float kFieldCentreY = 350.0f;
constexpr float kDigitSide = 300.0f;
constexpr double kWritingPeriod = 2.5;   // a digit every this many seconds: judged, wiped, the next
constexpr double kPointSeconds = 1.0 / 60.0;
constexpr int kWrittenDigits = 4000;     // more than any run of the benchmark needs

// The pets scene: the aquarium tab of the game scene, everything bought and placed.
constexpr const char* kPetsScene = "pets";

/// Writes into the current settings store what a child who bought every decoration has: each
/// one owned and shown (of a group that replaces each other, the first), a star balance.
void OwnEveryDecoration()
{
    SettingsStore& store = SettingsStore::Current();
    SettingsStore::Batch batch(store);
    bool toggleShown = false;
    for (const DecorationCategory& category : DecorationList::Load().categories)
        for (const DecorationInfo& info : category.items)
        {
            store.SetInt(std::string(DecoUIItem::PREFIX_PURCHASED) + info.picture, 1);
            if (info.toggle && std::exchange(toggleShown, true))
                continue;
            store.SetInt(std::string(DecoUIItem::PREFIX_SELECTED) + info.picture, 1);
        }
    store.SetInt(SaveKeys::TotalStars, 120);
}

/// A "2" written over and over into the first answer field: a round top, the diagonal, the
/// base line, one pointer move per frame. The exam judges every one of them.
std::vector<ReplayEvent> WritingHand()
{
    std::vector<std::pair<float, float>> path;
    for (int i = 0; i <= 12; ++i)
    {
        const float a = 3.1416f * (1.0f - static_cast<float>(i) / 12.0f) - 0.6f;
        path.emplace_back(0.5f + 0.3f * std::cos(a + 0.6f), 0.72f + 0.2f * std::sin(a + 0.6f));
    }
    for (int i = 1; i <= 10; ++i)
        path.emplace_back(0.8f - 0.6f * static_cast<float>(i) / 10.0f, 0.6f - 0.5f * static_cast<float>(i) / 10.0f);
    for (int i = 1; i <= 8; ++i)
        path.emplace_back(0.2f + 0.65f * static_cast<float>(i) / 8.0f, 0.1f);
    std::vector<ReplayEvent> events;
    for (int digit = 0; digit < kWrittenDigits; ++digit)
    {
        double t = 0.2 + digit * kWritingPeriod;
        for (std::size_t i = 0; i < path.size(); ++i)
        {
            const PointerEventType type = i == 0 ? PointerEventType::Down
                : i + 1 == path.size()          ? PointerEventType::Up
                                                : PointerEventType::Move;
            events.push_back(ReplayEvent{t, type, kFieldCentreX + (path[i].first - 0.5f) * kDigitSide,
                kFieldCentreY + (path[i].second - 0.5f) * kDigitSide});
            t += kPointSeconds;
        }
    }
    return events;
}

/// Opens the device (a window, else headless), renders every engine step on it and loads
/// the scene; null, with the benchmark skipped, when either fails.
std::unique_ptr<SdlGraphicsDevice> OpenScene(benchmark::State& state, Engine& engine, const std::string& scene,
    bool window)
{
    Log::SetStderrEnabled(false);
    RegisterScenes();
    SceneManager::Register(kExamScene, [](Scene& built) {
        SetGameSceneStartLesson(kExamLesson);
        BuildGameScene(built);
        SetGameSceneStartLesson("");
    });
    SceneManager::Register(kPetsScene, [](Scene& built) {
        // A store of its own, in memory: the bench leaves no save behind.
        SettingsStore::Install(SettingsStore::InMemory());
        OwnEveryDecoration();
        // The scene shows its start screen on its first frame; Frame clears it after the run.
        GameScreens::SetStartScreen(kPetsScene);
        BuildGameScene(built);
    });
    std::string error;
    auto device = window
        ? SdlGraphicsDevice::CreateWindowed("frame_bench", kWidth, kHeight, error, FontFiles::Default(), false)
        : SdlGraphicsDevice::CreateHeadless(kWidth, kHeight, error);
    if (!device)
    {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    GraphicsDevice::SetCurrent(device.get());
    engine.SetRenderStage([raw = device.get()] {
        FrameRenderer::Render(*raw);
        raw->Present();
    });
    if (!SceneManager::LoadScene(scene))
    {
        state.SkipWithError(("no scene " + scene).c_str());
        engine.SetRenderStage({});
        GraphicsDevice::SetCurrent(nullptr);
        return nullptr;
    }
    return device;
}

void Frame(benchmark::State& state, std::string scene, bool window)
{
    Engine engine;
    auto device = OpenScene(state, engine, scene, window);
    if (!device)
        return;
    PointerQueue::Main().Clear();
    std::optional<ReplayPlayer> hand;
    if (scene == kExamScene)
        hand.emplace(WritingHand());
    double clock = 0.0;
    const auto step = [&] {
        clock += kStep;
        if (hand)
            hand->Feed(clock, kWidth, kHeight, PointerQueue::Main());
        engine.Step(kStep);
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        step();
    const int redrawsBefore = device->frameCacheRedraws();
    for (auto _ : state)
        step();
    state.SetLabel(device->rendererName());
    // How often the cached picture of what stays the same had to be drawn again.
    state.counters["redraws"] = benchmark::Counter(static_cast<double>(device->frameCacheRedraws() - redrawsBefore),
        benchmark::Counter::kAvgIterations);
    GameScreens::SetStartScreen("");
    PointerQueue::Main().Clear();
    engine.SetRenderStage({});
    GraphicsDevice::SetCurrent(nullptr);
}

/// How the child scribbles: moves per stroke (one a frame), their step across and the
/// height of the zigzag, in reference-canvas units.
struct ScribbleShape
{
    const char* name;
    int moves;
    float step;
    float height;
};
/// Short zigzags, and strokes crossing the whole free field up and down.
constexpr ScribbleShape kShortStrokes{"short", 6, 20.0f, 40.0f};
constexpr ScribbleShape kLongStrokes{"long", 40, 27.0f, 150.0f};

/// Strokes scribbled into the ink lab's free field (reference-canvas units), each begun
/// 0.1 s after the last ended, so no pause ever lets the field cast.
std::vector<ReplayEvent> Scribble(const ScribbleShape& shape, int strokes)
{
    std::vector<ReplayEvent> events;
    double t = 0.1;
    const float width = shape.step * static_cast<float>(shape.moves);
    for (int s = 0; s < strokes; ++s)
    {
        const float x = 200.0f + std::fmod(static_cast<float>(s * 97), std::max(1.0f, 1100.0f - width));
        const float y = 450.0f + static_cast<float>((s * 53) % 600);
        events.push_back({t, PointerEventType::Down, x, y});
        for (int k = 1; k <= shape.moves; ++k)
        {
            t += kStep;
            events.push_back({t, PointerEventType::Move, x + shape.step * static_cast<float>(k),
                y + shape.height * std::sin(0.7f * static_cast<float>(k))});
        }
        t += kStep;
        events.push_back({t, PointerEventType::Up, x + width, y});
        t += 0.1;
    }
    return events;
}

/// One frame of the ink lab after `before` strokes were scribbled (untimed), while the
/// scribbling goes on: with the ink a field keeps bounded, the cost stays near an empty lab's.
void ScribbledInkLab(benchmark::State& state, ScribbleShape shape, int before)
{
    Engine engine;
    auto device = OpenScene(state, engine, "ink-lab", false);
    if (!device)
        return;
    const std::vector<ReplayEvent> events = Scribble(shape, before + 20000);
    const double scribbled = events[static_cast<std::size_t>(before) * static_cast<std::size_t>(shape.moves + 2)].t;
    ReplayPlayer player(events);
    PointerQueue::Main().Clear();
    double clock = 0.0;
    auto step = [&] {
        clock += kStep;
        player.Feed(clock, kWidth, kHeight, PointerQueue::Main());
        engine.Step(kStep);
    };
    while (clock < scribbled)
        step();
    for (auto _ : state)
        step();
    state.SetLabel(device->rendererName() + ", " + std::to_string(before) + " " + shape.name + " strokes before");
    engine.SetRenderStage({});
    PointerQueue::Main().Clear();
    GraphicsDevice::SetCurrent(nullptr);
}

std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> names;
    std::stringstream in(list);
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty())
            names.push_back(name);
    return names;
}
} // namespace

int main(int argc, char** argv)
{
    // --scenes=a,b picks the scenes (default: every registered scene).
    std::vector<std::string> scenes = SceneNames();
    scenes.push_back(kExamScene);
    scenes.push_back(kPetsScene);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--scenes=", 9) == 0)
            scenes = Split(argv[i] + 9);
        else
            rest.push_back(argv[i]);
    }
    const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    for (const std::string& scene : scenes)
    {
        benchmark::RegisterBenchmark(("Frame/software/" + scene).c_str(), Frame, scene, false)
            ->Unit(benchmark::kMillisecond);
        if (display)
            benchmark::RegisterBenchmark(("Frame/window/" + scene).c_str(), Frame, scene, true)
                ->Unit(benchmark::kMillisecond);
    }
    for (const ScribbleShape& shape : {kShortStrokes, kLongStrokes})
        for (const int before : {0, 200, 660})
            benchmark::RegisterBenchmark(
                ("Frame/software/ink-lab-scribble/" + std::string(shape.name) + "/" + std::to_string(before)).c_str(),
                ScribbledInkLab, shape, before)
                ->Unit(benchmark::kMillisecond);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
