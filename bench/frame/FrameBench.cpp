// frame_bench: the cost of one whole frame (engine step, layers drawn,
// present) of a registered scene at 768 × 1024.
//
//   build/bin/frame_bench                       headless, software renderer
//   xvfb-run -a build/bin/frame_bench           and a window, accelerated renderer
//   build/bin/frame_bench --scenes=title,gallery

#include "app/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/device/FrameRenderer.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlGraphicsDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 768;
constexpr int kHeight = 1024;
constexpr float kStep = 1.0f / 60.0f;
// Frames run before timing, so text and pictures are rasterised and cached.
constexpr int kWarmUpFrames = 5;

void Frame(benchmark::State& state, std::string scene, bool window)
{
    Log::SetStderrEnabled(false);
    Engine engine;
    RegisterScenes();
    std::string error;
    auto device = window
        ? SdlGraphicsDevice::CreateWindowed("frame_bench", kWidth, kHeight, error, FontFiles::Default(), false)
        : SdlGraphicsDevice::CreateHeadless(kWidth, kHeight, error);
    if (!device)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    GraphicsDevice::SetCurrent(device.get());
    engine.SetRenderStage([&] {
        FrameRenderer::Render(*device);
        device->Present();
    });
    if (!SceneManager::LoadScene(scene))
    {
        state.SkipWithError(("no scene " + scene).c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i)
        engine.Step(kStep);
    for (auto _ : state)
        engine.Step(kStep);
    state.SetLabel(device->rendererName());
    engine.SetRenderStage({});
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
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
