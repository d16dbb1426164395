// The layering of the source tree, read from the includes themselves: every layer includes only
// the layers below it, nothing below the game includes a game folder, the engine core and the
// recognition core include no outside library's header, and each outside library (SDL, SQLite,
// curl, Box2D) is included only by the folder that wraps it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

/// The folders the layers are read from; tests, tools and benchmarks stand above them all.
const std::vector<std::string> kSourceFolders = {
    "platform", "recognition", "exams", "menus", "onboarding", "progress", "services", "app"};

/// The game's folders: above the platform and the recognition library, below app/.
const std::set<std::string> kGameFolders = {"exams", "menus", "onboarding", "progress", "services"};

/// The folders above the game: the executables, the tools, the tests and the benchmarks.
const std::set<std::string> kTopFolders = {"app", "tools", "tests", "bench"};

/// Each layer below the game and the layers it builds on directly (the rest follows from these).
const std::map<std::string, std::vector<std::string>> kBelowGame = {
    {"platform/log", {}},
    {"platform/engine/util", {"platform/event"}},
    {"platform/engine", {"platform/log", "platform/engine/util"}},
    {"platform/device", {"platform/engine"}},
    {"platform/audio", {"platform/engine"}},
    {"platform/ui", {"platform/device"}},
    {"platform/anim", {"platform/ui"}},
    {"platform/storage", {"platform/log"}},
    {"platform/json", {"platform/storage"}},
    {"platform/system", {"platform/engine/util", "platform/log"}},
    {"platform/net", {"platform/engine/util", "platform/log"}},
    {"platform/physics", {"platform/engine"}},
    {"platform/sdk", {"platform/ui", "platform/json", "platform/net", "platform/storage"}},
    {"platform/sdl", {"platform/device", "platform/audio", "platform/storage"}},
    {"platform/event", {}},
    {"recognition/core", {"platform/event"}},
    {"recognition/assets", {"recognition/core", "platform/storage"}},
    {"recognition/components", {"recognition/assets", "platform/anim"}},
};

/// The cores that build on the standard library (and the layers below them) only.
const std::set<std::string> kCores = {"platform/event", "platform/engine", "platform/engine/util", "recognition/core"};

struct OutsideLibrary
{
    std::string name;
    std::string prefix;       ///< how its headers are included
    std::string onlyIncluder; ///< the one layer that wraps it ("" when only the cores are kept clear of it)
};

const std::vector<OutsideLibrary> kOutsideLibraries = {
    {"SDL", "SDL", "platform/sdl"},
    {"SQLite", "sqlite3", "platform/storage"},
    {"curl", "curl/", "platform/net"},
    {"Box2D", "box2d/", "platform/physics"},
    {"JSON", "nlohmann/", ""},
};

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

/// The layer a repository path belongs to: the longest layer folder that holds it, else its top folder.
std::string LayerOf(const std::string& path)
{
    std::string best;
    for (const auto& [layer, below] : kBelowGame)
        if (StartsWith(path, layer + "/") && layer.size() > best.size())
            best = layer;
    if (!best.empty())
        return best;
    return path.substr(0, path.find('/'));
}

/// Every layer that `layer` may include: itself and all below it.
std::set<std::string> Reachable(const std::string& layer)
{
    std::set<std::string> seen = {layer};
    std::vector<std::string> todo = {layer};
    while (!todo.empty())
    {
        const std::string next = todo.back();
        todo.pop_back();
        for (const std::string& below : kBelowGame.at(next))
            if (seen.insert(below).second)
                todo.push_back(below);
    }
    return seen;
}

std::string Join(const std::set<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out.empty() ? "nothing of the project" : out;
}

/// What is wrong with `file` (a repository path) including `header`, or nothing.
std::optional<std::string> Check(const std::string& file, const std::string& header)
{
    const std::string from = LayerOf(file);
    const bool belowGame = StartsWith(file, "platform/") || StartsWith(file, "recognition/");
    if (belowGame && !kBelowGame.contains(from))
        return from + " is a folder of no known layer (add it to the layer table of tests/layering)";

    for (const OutsideLibrary& library : kOutsideLibraries)
    {
        if (!StartsWith(header, library.prefix))
            continue;
        if (kCores.contains(from))
            return from + " is a core and includes no " + library.name + " header";
        if (!library.onlyIncluder.empty() && from != library.onlyIncluder)
            return library.name + " headers belong to " + library.onlyIncluder + " only";
        return std::nullopt;
    }

    const std::string top = header.substr(0, header.find('/'));
    const bool project = header.find('/') != std::string::npos &&
        (kTopFolders.contains(top) || std::find(kSourceFolders.begin(), kSourceFolders.end(), top) != kSourceFolders.end());
    if (!project)
        return std::nullopt; // the standard library or another outside header
    const std::string to = LayerOf(header);
    if (from == "app" || from == to)
        return std::nullopt;
    if (kTopFolders.contains(to))
        return from + " includes nothing of " + to + "/ (it stands above the game)";
    if (kGameFolders.contains(from))
        return std::nullopt;
    if (kGameFolders.contains(to))
        return from + " is below the game and includes no game folder";
    const std::set<std::string> allowed = Reachable(from);
    if (!allowed.contains(to))
        return from + " may include only " + Join(allowed);
    return std::nullopt;
}

TEST(Layering, RulesCatchIncludesThatBreakTheLayers)
{
    struct Case
    {
        const char* file;
        const char* header;
        bool allowed;
    };
    const Case cases[] = {
        // downward, sideways within a layer, and outside headers where they belong
        {"platform/anim/Animator.cpp", "platform/ui/Graphic.h", true},
        {"platform/anim/Animator.cpp", "platform/engine/util/Random.h", true},
        {"platform/ui/internal/RichText.cpp", "platform/ui/internal/RichText.h", true},
        {"platform/sdl/SdlPng.cpp", "SDL_image.h", true},
        {"platform/storage/SettingsStore.cpp", "sqlite3.h", true},
        {"platform/json/Json.h", "nlohmann/json.hpp", true},
        {"exams/Exam.cpp", "menus/Popup.h", true},
        {"app/Scenes.cpp", "services/LoaderScene.h", true},
        {"platform/engine/Engine.cpp", "vector", true},
        // a layer reaching up or sideways
        {"platform/engine/Engine.cpp", "platform/ui/Canvas.h", false},
        {"platform/device/DrawList.cpp", "platform/ui/Graphic.h", false},
        {"platform/ui/Graphic.cpp", "platform/anim/Animator.h", false},
        {"platform/audio/AudioSource.cpp", "platform/device/Screen.h", false},
        {"platform/engine/util/Random.cpp", "platform/log/Log.h", false},
        {"recognition/core/Glyph.cpp", "recognition/components/StrokeGraphic.h", false},
        {"recognition/core/Glyph.cpp", "platform/engine/Vector2.h", false},
        // below the game including the game, the game including the app
        {"platform/sdk/IronSource.cpp", "services/AdSystem.h", false},
        {"recognition/components/GlyphDrawInput.cpp", "exams/RecognizeNumber.h", false},
        {"recognition/assets/GlyphAssets.cpp", "app/Scenes.h", false},
        {"menus/MainPanel.cpp", "app/GameScene.h", false},
        {"platform/storage/Files.cpp", "tests/support/HeadlessScene.h", false},
        {"services/Loader.cpp", "tools/inkmatch/Options.h", false},
        {"app/GameRunner.cpp", "tools/inkmatch/Commands.h", true},
        // outside libraries in the cores and beyond their wrappers
        {"platform/engine/Engine.cpp", "SDL.h", false},
        {"platform/engine/internal/Lifecycle.cpp", "SDL2/SDL_timer.h", false},
        {"recognition/core/Glyph.cpp", "nlohmann/json.hpp", false},
        {"platform/engine/util/Clock.cpp", "curl/curl.h", false},
        {"recognition/core/GlyphMatch.cpp", "box2d/box2d.h", false},
        {"platform/engine/Scene.cpp", "sqlite3.h", false},
        {"platform/ui/Image.cpp", "SDL_render.h", false},
        {"exams/Exam.cpp", "sqlite3.h", false},
        {"services/Loader.cpp", "curl/curl.h", false},
        // a folder nobody placed in a layer
        {"platform/newthing/Thing.cpp", "platform/log/Log.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Check(c.file, c.header).has_value(), c.allowed)
            << c.file << " including " << c.header << ": " << Check(c.file, c.header).value_or("allowed");
}

TEST(Layering, SourceTreeKeepsItsLayers)
{
    const fs::path root = INKFISH_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".inc", ".in"};
    int files = 0;
    std::vector<std::string> problems;
    for (const std::string& folder : kSourceFolders)
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder))
        {
            if (!entry.is_regular_file() || !extensions.contains(entry.path().extension().string()))
                continue;
            ++files;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
            {
                std::smatch match;
                if (!std::regex_search(line, match, include))
                    continue;
                if (const auto problem = Check(file, match[1].str()))
                    problems.push_back(file + ":" + std::to_string(number) + " includes \"" + match[1].str() +
                                       "\": " + *problem);
            }
        }
    }
    EXPECT_GT(files, 100) << "the source tree was not found under " << root;
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace
