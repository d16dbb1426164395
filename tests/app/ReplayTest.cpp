/*
 * Tests the path of recorded pointer input from JSON text to a window. ParseReplay turns the text
 * into a list of timed events or into an error, and LoadReplay takes the same format from a path
 * on disk. ReplayPlayer then puts the events whose time has come into a PointerQueue, scaled from
 * a reference width of 1536 to the window. The player test calls Feed with a rising clock and
 * reads the result with Drain, which also empties the queue.
 */
#include "app/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(Replay, ReadsAGoodFile)
{
    // The first two events share t = 0.5: times may repeat, they may only not go back.
    const ReplayFile file = ParseReplay(R"([
        {"t": 0.5, "type": "down", "x": 768, "y": 1024},
        {"t": 0.5, "type": "move", "x": 800.5, "y": 1000},
        {"t": 1, "type": "up", "x": 800, "y": 1000, "note": "extra keys are ignored"}
    ])", "clicks.json");
    ASSERT_TRUE(file.HasValue()) << file.Error();
    ASSERT_EQ(file.Value().size(), 3u);
    EXPECT_EQ(file.Value()[0].type, PointerEventType::Down);
    EXPECT_EQ(file.Value()[1].type, PointerEventType::Move);
    EXPECT_FLOAT_EQ(file.Value()[1].x, 800.5f);
    EXPECT_EQ(file.Value()[2].type, PointerEventType::Up);
    EXPECT_DOUBLE_EQ(file.Value()[2].t, 1.0);
    EXPECT_TRUE(ParseReplay("[]", "empty.json").HasValue());
}

TEST(Replay, RefusesBadFilesNamingTheEvent)
{
    struct Case
    {
        const char* json;
        const char* message;
    };
    // Messages are matched as substrings, so most cases leave out the "r.json: " prefix. Times of
    // 1 and then 0.5 blame event 1, the one that goes back. 1e300 is valid JSON but far above the
    // largest float, about 3.4e38, so it is refused like null.
    const Case cases[] = {
        {"", "r.json: not valid JSON"},
        {"[{\"t\": 0, ", "r.json: not valid JSON"},
        {"{\"t\": 0}", "r.json: expected a list of pointer events"},
        {"[1]", "r.json: event 0: expected an object"},
        {R"([{"type": "down", "x": 1, "y": 1}])", "event 0: \"t\" must be a number"},
        {R"([{"t": "0", "type": "down", "x": 1, "y": 1}])", "event 0: \"t\" must be a number"},
        {R"([{"t": -1, "type": "down", "x": 1, "y": 1}])", "event 0: \"t\" must be a number of seconds at or above 0"},
        {R"([{"t": 1, "type": "down", "x": 1, "y": 1}, {"t": 0.5, "type": "up", "x": 1, "y": 1}])",
            "event 1: \"t\" is earlier"},
        {R"([{"t": 0, "type": "tap", "x": 1, "y": 1}])", "event 0: \"type\" must be"},
        {R"([{"t": 0, "type": "DOWN", "x": 1, "y": 1}])", "event 0: \"type\" must be"},
        {R"([{"t": 0, "type": "down", "x": 1}])", "event 0: \"x\" and \"y\" must be numbers"},
        {R"([{"t": 0, "type": "down", "x": null, "y": 1}])", "event 0: \"x\" and \"y\" must be numbers"},
        {R"([{"t": 0, "type": "down", "x": 1e300, "y": 1}])", "event 0: \"x\" and \"y\" must be numbers"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        const ReplayFile file = ParseReplay(c.json, "r.json");
        EXPECT_FALSE(file.HasValue());
        EXPECT_NE(file.Error().find(c.message), std::string::npos) << file.Error();
        EXPECT_EQ(file.Error().find('\n'), std::string::npos) << "the error is one line";
    }
}

TEST(Replay, LoadsFromDiskAndRefusesMissingFiles)
{
    const auto folder = std::filesystem::temp_directory_path() / ("inkfish-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadReplay opens it.
    std::ofstream(folder / "good.json") << R"([{"t": 0, "type": "down", "x": 1, "y": 2}])";
    EXPECT_TRUE(LoadReplay(folder / "good.json").HasValue());
    const ReplayFile missing = LoadReplay(folder / "missing.json");
    EXPECT_FALSE(missing.HasValue());
    EXPECT_NE(missing.Error().find("missing.json: cannot read the replay file"), std::string::npos);
    EXPECT_FALSE(LoadReplay(folder).HasValue()) << "a folder is not a replay file";
    std::filesystem::remove_all(folder);
}

TEST(ReplayPlayer, FeedsEventsWhenTheirTimeComesMappedToTheWindow)
{
    // The scale at a width of 600 is 600 / 1536 = 0.390625, so 768, 1024 lands at 300, 400.
    ReplayPlayer player({
        {0.0, PointerEventType::Down, 0.0f, 0.0f},
        {0.1, PointerEventType::Move, 768.0f, 1024.0f},
        {0.5, PointerEventType::Up, 1536.0f, 2048.0f},
    });
    PointerQueue queue;
    EXPECT_EQ(player.Feed(0.05, 600, 800, queue), 1);
    EXPECT_EQ(player.Feed(0.1, 600, 800, queue), 1) << "an event due exactly now is fed";
    EXPECT_EQ(player.Feed(0.2, 600, 800, queue), 0);
    EXPECT_FALSE(player.done());
    EXPECT_EQ(player.Feed(10.0, 600, 800, queue), 1);
    EXPECT_TRUE(player.done());
    const std::vector<PointerEvent> events = queue.Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FLOAT_EQ(events[1].x, 300.0f);
    EXPECT_FLOAT_EQ(events[1].y, 400.0f);
    EXPECT_FLOAT_EQ(events[2].x, 600.0f);
    EXPECT_FLOAT_EQ(events[2].y, 800.0f);
    EXPECT_EQ(events[2].button, PointerButton::Primary);

    // A taller window keeps the width's scale, as the canvas does.
    ReplayPlayer tall({{0.0, PointerEventType::Down, 768.0f, 1024.0f}});
    tall.Feed(0.0, 600, 1000, queue);
    const std::vector<PointerEvent> tallEvents = queue.Drain();
    ASSERT_EQ(tallEvents.size(), 1u);
    EXPECT_FLOAT_EQ(tallEvents[0].x, 300.0f);
    // Scaling y by the height would give 1024 * 1000 / 2048 = 500; 400 shows that both axes use
    // the width's factor.
    EXPECT_FLOAT_EQ(tallEvents[0].y, 400.0f);
}
