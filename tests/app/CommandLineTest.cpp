/*
 * Checks ParseCommandLine by handing it argument lists and reading the result: either ok() holds
 * and the options carry the values, or the error text says what was refused. Each test builds its
 * own lists, so no state passes between tests and their order is free. Several limits are pinned
 * from both sides, with the last accepted value in one test and the first refused one in the table
 * of bad flags, so moving such a limit means editing both.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Takes a vector so that a test can write its arguments as a braced list. The views point at
// string literals, which outlive the call.
ParsedCommandLine Parse(std::vector<std::string_view> args)
{
    return ParseCommandLine(args);
}
} // namespace

TEST(CommandLine, DefaultsWithoutFlags)
{
    const ParsedCommandLine parsed = Parse({});
    ASSERT_TRUE(parsed.ok());
    const LaunchOptions& o = parsed.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.frames);
    EXPECT_EQ(o.scene, "");
    EXPECT_EQ(o.windowWidth, 600);
    EXPECT_EQ(o.windowHeight, 800);
    EXPECT_FALSE(o.FixedStep()) << "a window runs on real time";
}

TEST(CommandLine, GoodFlags)
{
    // Both spellings have to work in one command line: the value as the next argument, as in
    // --frames 60, or after an equals sign, as in --dt=0.02.
    const ParsedCommandLine parsed = Parse({"--headless", "--frames", "60", "--dt=0.02", "--screenshot", "out.png",
        "--replay", "clicks.json", "--scene", "gallery", "--data-dir", "/tmp/x", "--seed", "18446744073709551615",
        "--window", "768x1024"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const LaunchOptions& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_DOUBLE_EQ(*o.FixedStep(), 0.02);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.replay, "clicks.json");
    EXPECT_EQ(o.scene, "gallery");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    // This is 2^64 - 1, the largest unsigned 64-bit value, so parsing through a signed or floating
    // type would lose it. One more, 18446744073709551616, is refused in the table below.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.windowWidth, 768);
    EXPECT_EQ(o.windowHeight, 1024);
    EXPECT_FALSE(o.help);

    // Headless without --dt falls back to a step of 1/60 second, while the defaults test expects
    // no step for a window. Dereferencing is valid only because --headless is given.
    EXPECT_DOUBLE_EQ(*Parse({"--headless"}).options.FixedStep(), 1.0 / 60.0);
    EXPECT_TRUE(Parse({"--help"}).options.help);
    EXPECT_TRUE(Parse({"--headless", "-h"}).options.help);
    // A flag that takes a value consumes the next argument whatever it looks like, so -h is not
    // read as a flag here.
    EXPECT_EQ(Parse({"--scene", "-h"}).options.scene, "-h") << "a value, not the help flag";
    EXPECT_EQ(Parse({"--seed", "1", "--seed", "2"}).options.seed, 2u) << "the last of a repeated flag wins";
}

TEST(CommandLine, BadFlagsAreRefusedWithAReason)
{
    struct Case
    {
        std::vector<std::string_view> args;
        const char* reason;
    };
    // Numbers must be whole and in range: 5x fails on its tail, +5 on its sign, and the long row
    // of nines on its size. For the window, 63 and 8193 lie one outside the bounds of 64 and 8192
    // that a later test accepts. An empty value, after an equals sign or as its own argument,
    // counts as missing.
    const Case cases[] = {
        {{"--bogus"}, "unknown flag --bogus"},
        {{"-x"}, "unknown flag -x"},
        {{"-headless"}, "unknown flag -headless"},
        {{"-hx"}, "unknown flag -hx"},
        {{"stray"}, "unexpected argument"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames="}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "0"}, "--frames needs a whole number"},
        {{"--frames", "-5"}, "--frames needs a whole number"},
        {{"--frames", "+5"}, "--frames needs a whole number"},
        {{"--frames", "5x"}, "--frames needs a whole number"},
        {{"--frames", "99999999999999999999999"}, "--frames needs a whole number"},
        {{"--dt", "0"}, "--dt needs seconds"},
        {{"--dt", "nan"}, "--dt needs seconds"},
        {{"--dt", "inf"}, "--dt needs seconds"},
        {{"--dt", "2"}, "--dt needs seconds"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--window", "600"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "10x10"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "600x"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "x800"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "99999x800"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "63x800"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "600x8193"}, "--window needs WIDTHxHEIGHT"},
        {{"--screen"}, "--screen needs a value"},
        {{"--ui-report="}, "--ui-report needs a value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--replay", ""}, "--replay needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--database-url", "ftp://db.example"}, "--database-url needs an http or https address"},
        {{"--database-url", "http://"}, "--database-url needs an http or https address"},
        {{"--services-fail", "network"}, "--services-fail needs dependency, signin"},
        {{"--link", "file:///etc/passwd"}, "--link needs an http or https address"},
        {{"--autoplay-age", "100"}, "--autoplay-age needs a whole number from 0 to 99"},
        {{"--autoplay-age", "six"}, "--autoplay-age needs a whole number from 0 to 99"},
        {{"--autoplay-skip-test-after", "-1"}, "--autoplay-skip-test-after needs a whole number"},
        {{"--autoplay-skip-test-after"}, "--autoplay-skip-test-after needs a value"},
        {{"--autoplay-shop=no"}, "--autoplay-shop takes no value"},
        {{"--headless", "--frames", "2", "--bogus=1"}, "unknown flag --bogus=1"},
        {{"--"}, "unknown flag --"},
    };
    for (const Case& c : cases)
    {
        std::string row;
        for (std::string_view a : c.args)
            row += std::string(a) + " ";
        SCOPED_TRACE(row);
        const ParsedCommandLine parsed = Parse(c.args);
        EXPECT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    }
}

TEST(CommandLine, ScreenFlagsAndTheWindowBounds)
{
    const ParsedCommandLine parsed = Parse({"--screen", "settings", "--ui-report=/tmp/ui.json", "--window", "64x8192"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.screen, "settings");
    EXPECT_EQ(parsed.options.uiReport, "/tmp/ui.json");
    EXPECT_EQ(parsed.options.windowWidth, 64);
    EXPECT_EQ(parsed.options.windowHeight, 8192);
}

TEST(CommandLine, RobotFlags)
{
    EXPECT_EQ(Parse({}).options.autoplayAge, 6);
    EXPECT_FALSE(Parse({}).options.autoplaySkipTestAfter);
    const ParsedCommandLine parsed = Parse({"--autoplay", "ink.unipen", "--autoplay-age", "0",
        "--autoplay-skip-test-after=0", "--autoplay-mistakes", "0.5", "--autoplay-parent", "--autoplay-shop"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.autoplay, "ink.unipen");
    EXPECT_EQ(parsed.options.autoplayAge, 0);
    EXPECT_EQ(parsed.options.autoplaySkipTestAfter, 0);
    EXPECT_DOUBLE_EQ(parsed.options.autoplayMistakes, 0.5);
    EXPECT_TRUE(parsed.options.autoplayParent);
    EXPECT_TRUE(parsed.options.autoplayShop);
    // The top of the range: 99 passes and 100 is refused in the table, with 0 accepted above as
    // the bottom.
    EXPECT_EQ(Parse({"--autoplay-age=99"}).options.autoplayAge, 99);
    EXPECT_EQ(Parse({"--scene", "--headless"}).options.scene, "--headless") << "a value may look like a flag";
}

TEST(CommandLine, ServiceFlags)
{
    const ParsedCommandLine parsed = Parse({"--database-url", "http://127.0.0.1:8123", "--services-fail", "signin",
        "--services-fail=database", "--link", "https://inkfish.org/invite"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.databaseUrl, "http://127.0.0.1:8123");
    // This flag collects its values in the order given, where a repeated --seed keeps just the
    // last one. The two values arrive through different spellings and must land in the same list.
    EXPECT_EQ(parsed.options.servicesFail, (std::vector<std::string>{"signin", "database"}));
    EXPECT_EQ(parsed.options.link, "https://inkfish.org/invite");
}

TEST(CommandLine, UsageNamesEveryFlag)
{
    const std::string usage = Usage();
    // The list is kept by hand, so a new flag is checked only after it is added here. The match is
    // on a substring, which shows that the name appears but not what is said about it.
    for (const char* flag : {"--headless", "--frames", "--dt", "--screenshot", "--replay", "--scene", "--data-dir",
             "--seed", "--window", "--database-url", "--services-fail", "--link", "--autoplay-age", "--autoplay-skip-test-after",
             "--help"})
    {
        SCOPED_TRACE(flag);
        EXPECT_NE(usage.find(flag), std::string::npos);
    }
}
