// Counting an evaluation: outcomes, rates, confusion columns, writers, percentiles.
#include <gtest/gtest.h>

#include "tools/inkmatch/EvalStats.h"

using namespace InkMatchTool;

namespace
{

// A negative number stands for a match whose glyph carries no number: hasNumber turns false,
// though r.number still holds the negative value.
CastRecord Record(int digit, bool matched, bool valid, int number, std::string writer = "w", double micros = 1.0)
{
    CastRecord r;
    r.digit = digit;
    r.writer = std::move(writer);
    r.matched = matched;
    r.valid = valid;
    r.hasNumber = number >= 0;
    r.number = number;
    r.castMicros = micros;
    return r;
}

} // namespace

// Each row is one cast of a written 3, and the confusion column is checked apart from the outcome
// because one outcome can land in different columns: a wrong 8 goes to column 8, a wrong 12 to
// kColumnOther.
TEST(EvalStats, ClassifiesEachWayACastEnds)
{
    struct Row
    {
        const char* name;
        CastRecord record;
        Outcome outcome;
        int column;
        bool top1;
    };
    // The two over-threshold rows show that top1 looks at the number alone: a rejected 3 still
    // counts as top1, while its column is kColumnRejected.
    const Row rows[] = {
        {"valid right number", Record(3, true, true, 3), Outcome::Correct, 3, true},
        {"valid other number", Record(3, true, true, 8), Outcome::Wrong, 8, false},
        {"valid plain glyph", Record(3, true, true, -1), Outcome::Wrong, kColumnOther, false},
        {"valid number beyond 9", Record(3, true, true, 12), Outcome::Wrong, kColumnOther, false},
        {"over threshold, right number", Record(3, true, false, 3), Outcome::Rejected, kColumnRejected, true},
        {"over threshold, other number", Record(3, true, false, 5), Outcome::Rejected, kColumnRejected, false},
        {"no template matched", Record(3, false, false, -1), Outcome::NoMatch, kColumnNoMatch, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Classify(row.record), row.outcome);
        // A fresh EvalStats per row makes the expected count exactly 1, with nothing carried over
        // from earlier rows.
        EvalStats stats;
        stats.Add(row.record);
        EXPECT_EQ(stats.Confusion()[3][static_cast<size_t>(row.column)], 1);
        EXPECT_EQ(stats.Overall().top1, row.top1 ? 1 : 0);
    }
}

TEST(EvalStats, RatesPerDigitAndOverallAddUp)
{
    // Five samples give 2/5 correct and 1/5 each for wrong, rejected and no match. Top1 is 3/5,
    // since the rejected 0 still had the right number.
    EvalStats stats;
    stats.Add(Record(0, true, true, 0, "a"));
    stats.Add(Record(0, true, true, 0, "a"));
    stats.Add(Record(0, true, false, 0, "b"));
    stats.Add(Record(7, true, true, 1, "b"));
    stats.Add(Record(7, false, false, -1, "b"));
    nlohmann::json j = stats.ToJson();
    EXPECT_EQ(j["samples"], 5);
    EXPECT_DOUBLE_EQ(j["correct"].get<double>(), 0.4);
    EXPECT_DOUBLE_EQ(j["wrong"].get<double>(), 0.2);
    EXPECT_DOUBLE_EQ(j["rejected"].get<double>(), 0.2);
    EXPECT_DOUBLE_EQ(j["no_match"].get<double>(), 0.2);
    EXPECT_DOUBLE_EQ(j["top1"].get<double>(), 0.6);
    ASSERT_TRUE(j["per_digit"].contains("0"));
    ASSERT_TRUE(j["per_digit"].contains("7"));
    EXPECT_FALSE(j["per_digit"].contains("1")); // no samples written as 1
    EXPECT_EQ(j["per_digit"]["0"]["samples"], 3);
    EXPECT_DOUBLE_EQ(j["per_digit"]["0"]["correct"].get<double>(), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(j["per_digit"]["7"]["wrong"].get<double>(), 0.5);
    EXPECT_EQ(j["confusions"]["7"]["1"], 1);
    EXPECT_EQ(j["confusions"]["7"]["no_match"], 1);
    EXPECT_EQ(j["confusions"]["0"]["rejected"], 1);

    // Writers come back least accurate first. Writer b owns the rejected 0, the 7 read as 1 and
    // the unmatched 7; writer a owns the two hits.
    auto writers = stats.WritersByAccuracy();
    ASSERT_EQ(writers.size(), 2u);
    EXPECT_EQ(writers[0].first, "b"); // 0 of 3 correct
    EXPECT_EQ(writers[0].second.samples, 3);
    EXPECT_EQ(writers[1].first, "a");

    std::string text = stats.ToText();
    EXPECT_NE(text.find("worst writers"), std::string::npos);
    EXPECT_NE(text.find(" 40.00%"), std::string::npos); // overall correct
    EXPECT_EQ(text.find("other"), std::string::npos);   // no column for glyphs without a digit
}

TEST(EvalStats, MedianAndNearestRankPercentile)
{
    EXPECT_EQ(Median({}), 0.0);
    EXPECT_EQ(Median({5.0}), 5.0);
    // With an even count the two middle values are averaged after ordering: (2 + 3) / 2 = 2.5.
    EXPECT_EQ(Median({4.0, 1.0, 3.0, 2.0}), 2.5);
    EXPECT_EQ(Percentile({}, 99), 0.0);
    // Filled from 100 down to 1, so the percentile cannot lean on its input being sorted already.
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i)
        hundred.push_back(i);
    // Rank ceil(0.99 × 100) = 99 picks the value 99.
    EXPECT_EQ(Percentile(hundred, 99), 99.0);
    EXPECT_EQ(Percentile(hundred, 100), 100.0);
    hundred.push_back(1000.0);
    EXPECT_EQ(Percentile(hundred, 99), 100.0); // rank ceil(0.99 × 101) = 100
    // Rank ceil(0.99 × 2) = 2 picks the larger of the two values.
    EXPECT_EQ(Percentile({7.0, 3.0}, 99), 7.0);

    // Times are added out of order; the median is the middle one, and P99 takes rank ceil(0.99 ×
    // 3) = 3, the largest.
    EvalStats stats;
    for (double us : {10.0, 30.0, 20.0})
        stats.Add(Record(1, true, true, 1, "w", us));
    EXPECT_EQ(stats.MedianMicros(), 20.0);
    EXPECT_EQ(stats.P99Micros(), 30.0);
}
