// Runs the real program on each tab screen at the window shapes of real devices and checks
// its --ui-report: everything a child taps lies inside the window, no two of them overlap,
// and none is too small for a finger.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/json/Json.h"

namespace
{
namespace fs = std::filesystem;

// One entry of the report's element list. The rectangle is in window pixels, with x and y at its
// low corner, so x + w and y + h are compared with the window size.
struct Element
{
    std::string name;
    std::string kind;
    float x = 0, y = 0, w = 0, h = 0;
    bool interactable = false;
    bool clipped = false;
};

// What one run left behind. Without a readable report the size stays 0 x 0 and the list empty, so
// tests check the status before they trust a loop over the elements to prove anything.
struct Report
{
    int status = -1;
    std::string output;
    int width = 0;
    int height = 0;
    std::vector<Element> elements;

    bool Has(const std::string& name) const
    {
        return std::any_of(elements.begin(), elements.end(), [&](const Element& e) { return e.name == name; });
    }
};

// Only builds a path. The process id keeps test processes running side by side apart, while the
// same name within one process gives the same path again.
fs::path Temp(const std::string& name)
{
    return fs::temp_directory_path() / ("inkfish-layout-" + std::to_string(::getpid()) + "-" + name);
}

// Runs the executable once through the shell, waits for it, and reads back its exit code, its
// printed text and its report. The paths are quoted, but extra goes in as it is so that it can
// carry several arguments. Runs of one process share the data folder and the output file, so they
// must come one after another.
Report RunScreen(const std::string& screen, const std::string& window, const std::string& extra = "")
{
    const fs::path report = Temp(screen + "-" + window + ".json");
    const fs::path out = Temp("out.txt");
    // A report left by an earlier run must not pass for this one's when the program stops before
    // writing its own.
    fs::remove(report);
    // 2>&1 has to follow the redirection to the file, or the error text would go to the test's own
    // output instead.
    const std::string command = std::string("'") + INKFISH_EXECUTABLE + "' --headless --frames 40 --seed 3 --window "
        + window + " --screen " + screen + " --data-dir '" + Temp("data").string() + "' --ui-report '" + report.string()
        + "' " + extra + " >'" + out.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    Report result;
    // std::system returns a wait status, not the exit code: on Linux, exit code 2 comes back as
    // 512. An end by signal becomes -1, which no test expects.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    result.output = text.str();
    std::stringstream json;
    json << std::ifstream(report).rdbuf();
    fs::remove(report);
    const Expected<JsonValue> document = ParseJson(json.str(), report.string());
    // A missing report reads as empty text, which is not valid JSON. The status and output are
    // already set, so a refused option can still be checked.
    if (!document)
        return result;
    const JsonValue& root = document.Value();
    result.width = root["window"][0].get<int>();
    result.height = root["window"][1].get<int>();
    // Element is filled by position: the values here must keep the order of its fields.
    for (const JsonValue& e : root["elements"])
        result.elements.push_back(Element{e["name"].get<std::string>(), e["kind"].get<std::string>(),
            e["rect"][0].get<float>(), e["rect"][1].get<float>(), e["rect"][2].get<float>(), e["rect"][3].get<float>(),
            e["interactable"].get<bool>(), e["clipped"].get<bool>()});
    return result;
}

// Gives the first element of that name, or null. The pointer leads into the report's own list, so
// the report must outlive it.
const Element* Find(const Report& r, const std::string& name)
{
    for (const Element& e : r.elements)
        if (e.name == name)
            return &e;
    return nullptr;
}

/// Report rectangles are rounded to a tenth of a pixel and masks to whole pixels.
constexpr float kSlack = 1.0f;

bool Overlap(const Element& a, const Element& b)
{
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > kSlack
        && std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > kSlack;
}

/// A list's own items lie inside its scroll view: that is no overlap.
bool ScrollHolds(const Element& scroll, const Element& item)
{
    return scroll.kind == "scroll" && item.x >= scroll.x - kSlack && item.y >= scroll.y - kSlack
        && item.x + item.w <= scroll.x + scroll.w + kSlack && item.y + item.h <= scroll.y + scroll.h + kSlack;
}
} // namespace

TEST(ScreenLayout, TabScreensFitPhonesTabletsAndLandscapeWindows)
{
    struct Screen
    {
        const char* name;
        std::vector<std::string> mustShow;
    };
    // The names guard against an empty report, which would pass the loops over elements below
    // without checking anything.
    const std::vector<Screen> screens = {{"main", {"Lessons", "Tab Lessons"}},
        {"settings", {"Sound Switch", "Music Switch", "Customer Support", "Forget Handwriting", "Tab Settings"}},
        {"progress", {"Tab Progress"}}, {"brushes", {"Brush Brush_Rainbow", "Tab Brushes", "Tab Pets"}}};
    for (const char* window : {"600x800", "450x800", "400x866", "800x600"})
        for (const Screen& screen : screens)
        {
            SCOPED_TRACE(std::string(screen.name) + " at " + window);
            const Report r = RunScreen(screen.name, window);
            ASSERT_EQ(r.status, 0) << r.output;
            // A failed ASSERT leaves the whole test, so the remaining windows and screens are not
            // run after it.
            ASSERT_EQ(std::to_string(r.width) + "x" + std::to_string(r.height), window);
            for (const std::string& name : screen.mustShow)
            {
                EXPECT_TRUE(r.Has(name)) << name << " missing";
            }
            if (std::string(screen.name) != "main")
            {
                EXPECT_FALSE(r.Has("Lessons")) << "the lesson list shows under " << screen.name;
            }

            float smallest = 1e9f;
            for (const Element& e : r.elements)
            {
                SCOPED_TRACE(e.name);
                EXPECT_GE(e.x, -kSlack);
                EXPECT_GE(e.y, -kSlack);
                EXPECT_LE(e.x + e.w, static_cast<float>(r.width) + kSlack);
                EXPECT_LE(e.y + e.h, static_cast<float>(r.height) + kSlack);
                // Clipped elements must still lie in the window but do not count for the size, as
                // their rectangle may be only a part of the button.
                if (e.interactable && !e.clipped)
                    smallest = std::min(smallest, std::min(e.w, e.h));
            }
            for (std::size_t i = 0; i < r.elements.size(); ++i)
                for (std::size_t j = i + 1; j < r.elements.size(); ++j)
                {
                    const Element& a = r.elements[i];
                    const Element& b = r.elements[j];
                    // Each pair comes up once, in report order, so either one may be the scroll
                    // view and ScrollHolds is asked both ways.
                    if (a.interactable && b.interactable && Overlap(a, b))
                    {
                        EXPECT_TRUE(ScrollHolds(a, b) || ScrollHolds(b, a)) << a.name << " overlaps " << b.name;
                    }
                }
            // Sizes follow the window's width: 40 pixels at 600 wide would be about 26.7 at 400,
            // so the limit holds for this one window.
            if (std::string(window) == "600x800")
            {
                EXPECT_GE(smallest, 40.0f) << "an element too small for a finger";
            }
        }
}

TEST(ScreenLayout, AnUnknownScreenIsRefusedInOneLine)
{
    const Report r = RunScreen("attic", "600x800");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("inkfish: unknown screen \"attic\" (screens: main, progress, settings, pets, brushes, tutorial, "),
        std::string::npos)
        << r.output;
    // The first test opens "settings" without trouble, so this refusal comes from the scene.
    const Report other = RunScreen("settings", "600x800", "--scene title");
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.output.find("inkfish: --screen shows a screen of the game scene, not of \"title\""),
        std::string::npos)
        << other.output;
}

TEST(ScreenLayout, TheGateCoversTheScreenItOpensOver)
{
    // A tap on the support button (reference units, y up, at 600x800).
    const fs::path replay = Temp("tap-support.json");
    // At a scale of 600 / 1536 the tap lands about 180.9 pixels from the left and 207 from the
    // bottom. It moves if the button does, and both events must come due within the 40 frames of
    // the run.
    std::ofstream(replay) << R"([{"t":0.3,"type":"down","x":463,"y":530},{"t":0.35,"type":"up","x":463,"y":530}])";
    const Report r = RunScreen("settings", "600x800", "--replay '" + replay.string() + "'");
    // Removed before the first ASSERT, which could leave the test early and the file behind.
    fs::remove(replay);
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* name : {"Answer 1", "Answer 2", "Answer 3", "Answer 4", "Close"})
    {
        SCOPED_TRACE(name);
        const Element* e = Find(r, name);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->interactable);
        EXPECT_GE(std::min(e->w, e->h), 40.0f);
    }
    // Covered elements stay in the report and only lose their interactable flag, so a missing name
    // is a failure of its own.
    for (const char* name : {"Music Switch", "Customer Support", "Tab Lessons"})
    {
        SCOPED_TRACE(name);
        const Element* e = Find(r, name);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->interactable) << "reachable under the gate";
    }
    for (std::size_t i = 0; i < r.elements.size(); ++i)
        for (std::size_t j = i + 1; j < r.elements.size(); ++j)
        {
            const Element& a = r.elements[i];
            const Element& b = r.elements[j];
            // Unlike on the tab screens, a scroll view gets no exception here.
            EXPECT_FALSE(a.interactable && b.interactable && Overlap(a, b)) << a.name << " overlaps " << b.name;
        }
}

TEST(ScreenLayout, TheTutorialStepsFitPhonesTabletsAndLandscapeWindows)
{
    struct Screen
    {
        const char* name;
        std::vector<std::string> mustPress; // shown and reachable by a finger
    };
    const std::vector<Screen> screens = {{"tutorial", {"Intro OK"}},
        {"tutorial-draw", {"Practice 0", "Practice 1", "Practice 2", "Skip Drawing"}},
        {"tutorial-age", {"Age Tens", "Age Units", "Confirm Age"}},
        {"tutorial-learn", {"Writing And Counting Toggle", "Addition Toggle", "Subtraction Toggle",
                               "Multiplication Toggle", "Division Toggle", "Skip What To Learn"}},
        {"tutorial-ready", {"Get Ready Start"}},
        {"tutorial-test", {"Answer Tens", "Answer Units", "Clear Answer", "Check Answer", "Skip Test"}},
        {"best-place", {"Start Recommended"}}, {"age", {"Age Tens", "Age Units", "Confirm Age", "Close Age"}}};
    for (const char* window : {"600x800", "400x866", "800x600"})
        for (const Screen& screen : screens)
        {
            SCOPED_TRACE(std::string(screen.name) + " at " + window);
            const Report r = RunScreen(screen.name, window);
            ASSERT_EQ(r.status, 0) << r.output;
            // Only the listed elements are checked against the window edges, while the pair loop
            // below takes in the whole report.
            for (const std::string& name : screen.mustPress)
            {
                SCOPED_TRACE(name);
                const Element* e = Find(r, name);
                ASSERT_NE(e, nullptr);
                EXPECT_TRUE(e->interactable) << "covered";
                EXPECT_GE(e->x, -kSlack);
                EXPECT_GE(e->y, -kSlack);
                EXPECT_LE(e->x + e->w, static_cast<float>(r.width) + kSlack);
                EXPECT_LE(e->y + e->h, static_cast<float>(r.height) + kSlack);
                if (std::string(window) == "600x800")
                {
                    EXPECT_GE(std::min(e->w, e->h), 40.0f) << "too small for a finger";
                }
            }
            for (std::size_t i = 0; i < r.elements.size(); ++i)
                for (std::size_t j = i + 1; j < r.elements.size(); ++j)
                {
                    const Element& a = r.elements[i];
                    const Element& b = r.elements[j];
                    if (a.interactable && b.interactable)
                    {
                        EXPECT_FALSE(Overlap(a, b)) << a.name << " overlaps " << b.name;
                    }
                }
        }
}
