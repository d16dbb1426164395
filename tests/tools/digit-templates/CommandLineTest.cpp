// The two digit tools as a user starts them: a bad command line prints the usage and exits 2;
// a good one gets past the parsing to the work (here: a missing data file).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/inkmatch/ToolProcess.h"

using InkMatchToolTest::ProcessResult;
using InkMatchToolTest::RunProgram;

TEST(DigitToolsCommandLine, BadArgumentsPrintTheUsageAndExitTwo)
{
    struct Row
    {
        const char* program;
        std::vector<std::string> args;
        const char* usage;
    };
    const Row rows[] = {
        {DIGIT_TEMPLATES_EXECUTABLE, {"--bogus"}, "usage: digit-templates "},
        {DIGIT_TEMPLATES_EXECUTABLE, {"--content"}, "usage: digit-templates "},
        {DIGIT_TEMPLATES_EXECUTABLE, {"stray"}, "usage: digit-templates "},
        {DIGIT_TEMPLATES_EXECUTABLE, {"--preview=yes"}, "usage: digit-templates "},
        {DIGIT_TEMPLATE_TUNER_EXECUTABLE, {}, "usage: digit-template-tuner "},
        {DIGIT_TEMPLATE_TUNER_EXECUTABLE, {"a.unipen", "b.unipen"}, "usage: digit-template-tuner "},
        {DIGIT_TEMPLATE_TUNER_EXECUTABLE, {"a.unipen", "--max", "0"}, "usage: digit-template-tuner "},
        {DIGIT_TEMPLATE_TUNER_EXECUTABLE, {"a.unipen", "--threshold", "0.2"}, "usage: digit-template-tuner "},
        {DIGIT_TEMPLATE_TUNER_EXECUTABLE, {"a.unipen", "--method", "x"}, "usage: digit-template-tuner "},
        {DIGIT_TEMPLATE_TUNER_EXECUTABLE, {"a.unipen", "--start", "best"}, "usage: digit-template-tuner "},
        {DIGIT_TEMPLATE_TUNER_EXECUTABLE, {"a.unipen", "--holdout", "3/2"}, "usage: digit-template-tuner "},
        {DIGIT_TEMPLATE_TUNER_EXECUTABLE, {"a.unipen", "--keep=yes"}, "usage: digit-template-tuner "},
    };
    for (const Row& row : rows)
    {
        std::string trace = row.program;
        for (const std::string& a : row.args)
            trace += " " + a;
        SCOPED_TRACE(trace);
        const ProcessResult r = RunProgram(row.program, row.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.rfind(row.usage, 0), 0u) << r.err;
    }
}

TEST(DigitToolsCommandLine, GoodArgumentsReachTheWork)
{
    // Both forms of a value, a repeated flag (the last wins) and every kind of option.
    const ProcessResult r = RunProgram(DIGIT_TEMPLATE_TUNER_EXECUTABLE,
        {"/nonexistent/digits.unipen", "--threads=2", "--max", "10", "--threshold", "0.1", "--margin", "0.5",
            "--start", "authored", "--holdout", "odd", "--keep", "--no-removals", "--max", "20"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "/nonexistent/digits.unipen: cannot open the file\n");
}
