// Every shipped picture and sound goes through the engine's own loaders, so a
// file the game cannot draw or decode is caught here rather than on a screen.

#include "menus/GameSounds.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "platform/storage/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace
{
// Taken from the source tree, so the tests do not depend on the working directory.
const std::filesystem::path kContent = std::filesystem::path(INKFISH_SOURCE_DIR) / "content";

// The files below content/`folder` with one of `extensions`, sorted.
std::vector<std::filesystem::path> Files(const std::string& folder, std::initializer_list<std::string_view> extensions)
{
    // A directory is walked in no fixed order, so sorting keeps failures in the same order on
    // every run. Extensions are compared exactly: "a.SVG" is not found when ".svg" is asked for. A
    // missing folder throws and so fails the test.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent / folder))
        if (entry.is_regular_file()
            && std::find(extensions.begin(), extensions.end(), entry.path().extension().string()) != extensions.end())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The name and words of every line of voice/lines.txt.
std::vector<std::pair<std::string, std::string>> VoiceLines()
{
    // A file that cannot be opened gives an empty list, which the comparison with the voice files
    // then reports.
    std::vector<std::pair<std::string, std::string>> lines;
    std::ifstream file(kContent / "voice" / "lines.txt");
    std::string line;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        // "one", a tab and "One!" give the pair ("one", "One!"). Without a tab, `npos` as a length
        // takes the whole line as the name and the words stay empty, which the test below rejects.
        const auto tab = line.find('\t');
        lines.emplace_back(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    return lines;
}
} // namespace

TEST(ContentAssets, EveryPictureDrawsVisiblePixelsThroughTheGamesReaders)
{
    constexpr int kSize = 96;
    // An unlikely colour for a picture, since a drawn pixel that happened to equal it would count
    // as empty.
    constexpr Color32 kClear{1, 2, 3, 255};
    std::string error;
    auto device = SdlGraphicsDevice::CreateHeadless(kSize, kSize, error);
    ASSERT_TRUE(device) << error;
    // Must exist before the first picture is loaded, as the last check looks for warnings logged
    // on the way.
    LogCapture log;
    // The loop over this list sees only files that exist, so a deleted picture would go unnoticed.
    // The names looked up next close that gap.
    const auto pictures = Files("pictures", {".svg", ".png"});
    // The pictures the first screens are built from.
    for (const char* name : {"mascot/octopus-happy", "mascot/octopus-cheering", "mascot/octopus-thinking",
             "emoji/happy", "emoji/very-happy", "emoji/star-eyes", "emoji/surprised", "emoji/thinking",
             "ui/star-full", "ui/star-empty", "ui/progress-frame", "ui/progress-fill", "ui/icon-back", "ui/icon-home",
             "ui/icon-skip", "ui/icon-restart", "ui/icon-play", "ui/icon-next", "ui/icon-close", "ui/icon-sound",
             "ui/icon-music", "ui/icon-video", "backgrounds/sea", "backgrounds/notebook-squared"})
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), kContent / "pictures" / (std::string(name) + ".svg")),
                  pictures.end()) << name;
    for (const auto& path : pictures)
    {
        SCOPED_TRACE(path.string());
        if (path.extension() == ".svg")
        {
            std::ifstream in(path);
            const std::string text(std::istreambuf_iterator<char>(in), {});
            // The tags are left open so that they match with any attributes; "<text" finds
            // "<textPath" as well.
            for (const char* unsupported : {"<clipPath", "<mask", "<filter", "<use", "<text", "<image"})
                EXPECT_EQ(text.find(unsupported), std::string::npos) << unsupported << " is not drawn by the game";
            // The reader takes a bare fraction in a gradient's box (y2="1") for
            // one user unit, which paints the whole shape in the last colour.
            static const std::regex kBareFraction(
                R"re(<(linear|radial)Gradient(?![^>]*userSpaceOnUse)[^>]*\s(x1|y1|x2|y2|cx|cy|r|fx|fy)="0?\.?[0-9]*")re");
            // The pattern wants the closing quote right after the digits, so "1" and "0.5" are
            // caught while "50%" is not. Gradients that declare userSpaceOnUse are passed over,
            // because plain numbers are right there.
            std::smatch bare;
            EXPECT_FALSE(std::regex_search(text, bare, kBareFraction)) << "gradient position without %: " << bare.str();
        }
        const Texture texture = device->LoadPicture(path, kSize, kSize);
        ASSERT_TRUE(texture.valid());
        // Clearing before each picture keeps the pixels of the previous one out of the count.
        device->Clear(kClear);
        DrawList list;
        // The quad fills the whole target, and white as its colour leaves the picture's own
        // colours as they are.
        list.AddQuad(texture, 0, 0, kSize, kSize, Color32{255, 255, 255, 255});
        device->Draw(list);
        const FrameImage image = device->ReadPixels();
        // The limit is 96 * 96 / 10 = 921 in whole numbers, so at least 922 of the 9216 pixels
        // must differ from the clear colour.
        int drawn = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                drawn += image.At(x, y) == kClear ? 0 : 1;
        EXPECT_GT(drawn, kSize * kSize / 10) << "the picture is (almost) empty";
    }
    // The message is evaluated only on failure, when the log holds at least one line, so `front()`
    // never meets an empty list.
    EXPECT_FALSE(log.Contains("WARNING")) << log.Lines().front();
}

TEST(ContentAssets, EverySoundMusicAndVoiceFileDecodes)
{
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    struct Folder
    {
        const char* name;
        double shortest;
        double longest;
        // The least number of files expected. Without it an empty folder would pass, as there
        // would be nothing to decode.
        std::size_t atLeast;
    };
    // Effects are short, voice lines a breath, music tracks long enough not to tire.
    for (const Folder& folder : {Folder{"sounds", 0.04, 8.0, 17}, Folder{"voice", 0.3, 3.0, 31},
                                 Folder{"music", 20.0, 120.0, 2}})
    {
        const auto files = Files(folder.name, {".ogg", ".wav"});
        EXPECT_GE(files.size(), folder.atLeast) << folder.name;
        for (const auto& path : files)
        {
            SCOPED_TRACE(path.string());
            const auto clip = device->LoadClip(path);
            // Fatal because the length is read through the clip just below.
            ASSERT_TRUE(clip);
            EXPECT_GE(clip->length, folder.shortest);
            EXPECT_LE(clip->length, folder.longest);
        }
    }
}

TEST(ContentAssets, TheNamedSoundsAndTheVoiceListMatchTheFiles)
{
    // This setting is shared by the whole program. It has to be in place before the lookups below
    // and is reset at the end so that later tests do not inherit it.
    Resources::SetContentFolder(kContent);
    std::vector<std::string> names{std::string(GameSounds::kPop), std::string(GameSounds::kButtonTap),
        std::string(GameSounds::kDing), std::string(GameSounds::kWrong), std::string(GameSounds::kWhoosh),
        std::string(GameSounds::kStar), std::string(GameSounds::kFanfare), std::string(GameSounds::kLessonComplete),
        std::string(GameSounds::kYouEarnedStars)};
    using Group = std::span<const std::string_view>;
    // The explicit type lets arrays of different lengths stand in one list.
    for (Group group : {Group(GameSounds::kProgress), Group(GameSounds::kMusic), Group(GameSounds::kPraise),
                        Group(GameSounds::kEncouragement)})
        for (std::string_view name : group)
            names.emplace_back(name);
    // Zero and the largest number are both spoken, so the range includes both ends.
    for (int n = 0; n <= GameSounds::kLargestSpokenNumber; ++n)
        names.push_back(GameSounds::VoiceNumber(n));
    // Numbers outside the range give an empty name rather than that of a file that does not exist.
    EXPECT_EQ(GameSounds::VoiceNumber(21), "");
    EXPECT_EQ(GameSounds::VoiceNumber(-1), "");
    for (const std::string& name : names)
        EXPECT_TRUE(Resources::Find(name, {".ogg"})) << name;

    // Every spoken line has its file and every voice file its line.
    std::set<std::string> listed;
    for (const auto& [name, words] : VoiceLines())
    {
        EXPECT_FALSE(words.empty()) << name;
        // `insert` reports false for a name already in the set; the set alone would swallow the
        // duplicate.
        EXPECT_TRUE(listed.insert(name).second) << name << " is listed twice";
    }
    std::set<std::string> files;
    // The stem drops folder and extension, so voice/one.ogg is compared as "one", the form used in
    // the list.
    for (const auto& path : Files("voice", {".ogg"}))
        files.insert(path.stem().string());
    EXPECT_EQ(listed, files);
    Resources::SetContentFolder({});
}
