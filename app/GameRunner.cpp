#include "app/GameRunner.h"

#include "app/GameScene.h"
#include "app/GameScreens.h"
#include "app/UiReport.h"
#include "app/Autoplay.h"
#include "app/Replay.h"
#include "app/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/device/FrameRenderer.h"
#include "platform/device/PointerInput.h"
#include "platform/engine/util/Random.h"
#include "platform/log/Log.h"
#include "platform/sdk/IronSource.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/SdkOptions.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "platform/sdl/SdlPng.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"
#include "platform/storage/SettingsStore.h"
#include "platform/system/Application.h"
#include "platform/system/StopSignals.h"
#include "services/GameInterface.h"
#include "services/LoaderScene.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

namespace
{
/// Exit status of a run whose screenshot could not be written.
constexpr int kExitWriteFailed = 1;

bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

void StartLog(const LaunchOptions& options)
{
    if (!options.dataDir.empty())
        DataFolder::SetOverride(options.dataDir);
    const auto folder = DataFolder::Ensure();
    if (!folder)
    {
        Log::Warning("No data folder, so no log file: " + folder.Error());
        return;
    }
    if (!Log::SetLogFile(DataFolder::LogFilePath()))
        Log::Warning("Cannot open the log file " + DataFolder::LogFilePath().string());
}

/// The scene asked for, else the loader once the game scene exists, else the title.
std::string StartScene(const LaunchOptions& options)
{
    if (!options.scene.empty())
        return options.scene;
    // A screen of the game scene is shown without the logo and the privacy popup before it.
    if (!options.screen.empty())
        return "game";
    return SceneManager::IsRegistered("game") ? HyperCasual::kLoaderSceneName : "title";
}

/// The outside services' stand-ins as the flags ask (after the data folder is set).
void ConfigureServices(const LaunchOptions& options)
{
    Sdk::SdkOptions::Reset();
    Sdk::SdkOptions::SetDatabaseUrlOverride(options.databaseUrl);
    for (const std::string& step : options.servicesFail)
        if (const std::optional<Sdk::SdkStep> parsed = Sdk::ParseSdkStep(step))
            Sdk::SdkOptions::SetFailing(*parsed);
    Sdk::SdkOptions::SetPendingLink(options.link);
    Sdk::IronSource::SetOptionsOverride(options.ads);
    Sdk::LocalNotifications::SetLaunchNotification(options.launchedFromNotification);
    Sdk::LocalNotifications::SetDesktopDisplay(!options.headless);
    // A headless run never starts a browser: it names what would have opened.
    if (options.headless)
        Application::SetLauncher([](const std::vector<std::string>& argv) {
            Log::Info("headless: would open " + (argv.empty() ? std::string() : argv.back()));
            return true;
        });
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}
} // namespace

bool HasDisplay()
{
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

int RunGame(const LaunchOptions& options, std::ostream& err)
{
    if (!options.headless && !HasDisplay())
    {
        err << "inkfish: no display found (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless to play without a window\n";
        return kExitNoDisplay;
    }

    // Bad input files are refused before anything starts.
    std::optional<ReplayPlayer> replay;
    if (!options.replay.empty())
    {
        ReplayFile file = LoadReplay(options.replay);
        if (!file)
        {
            err << "inkfish: " << file.Error() << "\n";
            return kExitUsage;
        }
        replay.emplace(std::move(file).Value());
    }
    // A screenshot that could never be written (no folder, a folder or a device in the way)
    // is a bad argument: found now, not after the frames ran.
    if (!options.screenshot.empty())
        if (const Status writable = Files::CheckWritable(options.screenshot); !writable)
        {
            err << "inkfish: cannot write the screenshot " << writable.Error() << "\n";
            return kExitUsage;
        }
    std::optional<Autoplay> autoplay;
    if (!options.autoplay.empty())
    {
        std::string error;
        AutoplayOptions robot;
        robot.lesson = options.autoplayLesson;
        robot.mistakes = options.autoplayMistakes;
        robot.parent = options.autoplayParent;
        robot.shop = options.autoplayShop;
        robot.age = options.autoplayAge;
        robot.skipTestAfter = options.autoplaySkipTestAfter;
        robot.seed = options.seed.value_or(0);
        autoplay = Autoplay::Load(options.autoplay, robot, error);
        if (!autoplay)
        {
            err << "inkfish: " << error << "\n";
            return kExitUsage;
        }
    }

    StartLog(options);
    // The player's saved state; a damaged database is moved aside and replaced
    // inside Open, so the game always starts with a working store.
    SettingsStore::Install(SettingsStore::OpenInDataFolder());
    if (options.seed)
        Random::InitState(*options.seed);
    else
        Random::InitStateFromClock();

    // Made before the devices and ended before them (see the end), so no
    // component outlives the device it draws or plays on.
    auto enginePtr = std::make_unique<Engine>();
    Engine& engine = *enginePtr;
    RegisterScenes();
    const std::string sceneName = StartScene(options);
    if (!SceneManager::IsRegistered(sceneName))
    {
        err << "inkfish: unknown scene \"" << sceneName << "\" (scenes: " << JoinNames(SceneNames()) << ")\n";
        return kExitUsage;
    }
    if (!options.screen.empty())
    {
        if (!GameScreens::IsKnown(options.screen))
        {
            err << "inkfish: unknown screen \"" << options.screen << "\" (screens: " << GameScreens::NamesText() << ")\n";
            return kExitUsage;
        }
        if (sceneName != "game")
        {
            err << "inkfish: --screen shows a screen of the game scene, not of \"" << sceneName << "\"\n";
            return kExitUsage;
        }
        GameScreens::SetStartScreen(options.screen);
    }
    if (!options.lesson.empty())
    {
        if (!LessonCatalog::Load().FindLesson(options.lesson))
        {
            err << "inkfish: unknown lesson \"" << options.lesson << "\" (see --list-lessons)\n";
            return kExitUsage;
        }
        SetGameSceneStartLesson(options.lesson);
    }
    // A run that starts a lesson at once plays it as a returning player would, without the
    // first-run tutorial before it.
    SetGameSceneShowsTutorial(options.lesson.empty() && options.autoplayLesson.empty());
    // The data folder is chosen (StartLog above): the game learns the child's handwriting there.
    SetGameSceneLearnsHandwriting(true);
    ConfigureServices(options);

    std::string error;
    std::unique_ptr<SdlGraphicsDevice> graphics = options.headless
        ? SdlGraphicsDevice::CreateHeadless(options.windowWidth, options.windowHeight, error)
        : SdlGraphicsDevice::CreateWindowed(Application::ProductName(), options.windowWidth, options.windowHeight, error);
    if (!graphics)
    {
        err << "inkfish: " << error << "\n";
        return kExitNoDisplay;
    }
    GraphicsDevice::SetCurrent(graphics.get());

    // Headless runs have no sound device: the silent device keeps each clip's
    // time on the engine's fixed-step clock.
    std::unique_ptr<AudioDevice> audio;
    std::optional<SdlSoundDecoder> decoder;
    if (!options.headless)
        audio = SdlAudioDevice::Open();
    else
        decoder.emplace(); // clip lengths of compressed sounds, no device
    if (!audio)
        audio = std::make_unique<SilentAudioDevice>(SilentAudioDevice::ClockFunction{}, &SdlAudioDevice::ReadLength);
    AudioDevice::SetCurrent(audio.get());

    std::optional<SdlEventPump> pump;
    if (!options.headless)
        pump.emplace(*graphics);
    // After the devices, so the handlers SDL installs give way to these.
    StopSignals::Install();
    PointerQueue::Main().Clear();

    const long long frames = options.frames ? *options.frames : (options.headless ? 1 : -1);
    const std::optional<double> fixedStep = options.FixedStep();
    long long frame = 0;
    bool screenshotTaken = false;
    int status = 0;
    // Reads the frame back before it is presented (after Present the back
    // buffer of an accelerated renderer is undefined).
    const auto takeScreenshot = [&] {
        screenshotTaken = true;
        std::string saveError;
        if (SavePng(graphics->ReadPixels(), options.screenshot, saveError))
            Log::Info("Screenshot written to " + options.screenshot);
        else
        {
            err << "inkfish: " << saveError << "\n";
            status = kExitWriteFailed;
        }
    };
    engine.SetRenderStage([&] {
        FrameRenderer::Render(*graphics);
        if (!options.screenshot.empty() && frames > 0 && frame == frames)
            takeScreenshot();
        graphics->Present();
    });

    Log::Info(Application::ProductName() + " " + Application::Version() + ": scene \"" + sceneName + "\", "
        + (options.headless ? "headless" : "window") + ", renderer " + graphics->rendererName()
        + (audio->silent() ? ", silent" : ", sound on"));
    SceneManager::LoadScene(sceneName);
    // The services object belongs to the loader scene; the game scene started
    // directly gets one too, so that its reports and the configuration work.
    if (sceneName == "game")
        if (Scene* scene = SceneManager::GetActiveScene(); scene && !HyperCasual::GameInterface::Instance())
            HyperCasual::CreateServicesObject(*scene);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double clock = 0.0; // real time the replay follows, seconds
    while (frames < 0 || frame < frames)
    {
        if (StopSignals::Requested())
        {
            Log::Info(std::string("Stopping: ") + (StopSignals::Signal() == SIGINT ? "Ctrl-C" : "SIGTERM")
                + " received");
            break;
        }
        if (pump && !pump->Pump())
            break;
        if (pump)
            if (const std::optional<bool> paused = pump->TakePauseChange())
                engine.SetPaused(*paused);
        double step = 0.0;
        if (fixedStep)
            step = *fixedStep;
        else
        {
            const auto now = Clock::now();
            step = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        clock += step;
        ++frame;
        if (replay)
            replay->Feed(clock, graphics->GetWindowSize().width, graphics->GetWindowSize().height, PointerQueue::Main());
        if (autoplay)
            autoplay->Feed(clock, PointerQueue::Main());
        engine.Step(static_cast<float>(step));
    }
    if (!options.screenshot.empty() && !screenshotTaken)
    {
        // The window closed before the frame count was reached (or none was
        // given): draw the scene as it is once more and keep that.
        FrameRenderer::Render(*graphics);
        takeScreenshot();
    }

    if (!options.uiReport.empty())
    {
        std::string reportError;
        const WindowSize size = graphics->GetWindowSize();
        if (WriteUiReport(options.uiReport, size.width, size.height, reportError))
            Log::Info("UI report written to " + options.uiReport);
        else
        {
            err << "inkfish: " << reportError << "\n";
            status = kExitNoDisplay;
        }
    }

    engine.SetRenderStage({});
    enginePtr.reset(); // the scenes' OnDisable/OnDestroy still see the devices
    SettingsStore::Current().Save();
    SettingsStore::Install(nullptr);
    audio->StopAll();
    AudioDevice::SetCurrent(nullptr);
    GraphicsDevice::SetCurrent(nullptr);
    Log::Info("Closed cleanly after " + std::to_string(frame) + " frames");
    StopSignals::Uninstall();
    return status;
}
