/*
 * Turns cast records into counts and renders those as a JSON summary or a text report. A record
 * given to EvalStats::Add is judged by Classify and added to the overall group, its writer's group
 * and, for digits 0 to 9, the per-digit group and confusion matrix. The tallies stay raw integers,
 * and rates, median and percentile are worked out from them when asked for. AddSecondHalf feeds a
 * group of its own and touches no other, so its records have to go through Add too.
 */
#include "tools/inkmatch/EvalStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace InkMatchTool
{

// The tests run in order and the first that fits wins: an unmatched record is NoMatch even if
// valid is set, and the right number over its threshold is Rejected, not Correct.
Outcome Classify(const CastRecord& record)
{
    if (!record.matched)
        return Outcome::NoMatch;
    if (!record.valid)
        return Outcome::Rejected;
    // hasNumber guards the comparison. Without it a glyph with no number, left at -1, would count
    // as Correct for a record whose digit is -1.
    return record.hasNumber && record.number == record.digit ? Outcome::Correct : Outcome::Wrong;
}

// Raises samples and exactly one of the four outcome counts, so correct + wrong + rejected +
// noMatch equals samples.
void OutcomeCounts::Add(const CastRecord& record)
{
    ++samples;
    switch (Classify(record))
    {
    case Outcome::Correct: ++correct; break;
    case Outcome::Wrong: ++wrong; break;
    case Outcome::Rejected: ++rejected; break;
    case Outcome::NoMatch: ++noMatch; break;
    }
    // Ignores valid, so top1 overlaps the outcomes: a written 7 whose best template is a 7 that
    // costs too much counts as rejected and as top1.
    if (record.matched && record.hasNumber && record.number == record.digit)
        ++top1;
}

double OutcomeCounts::Fraction(int count) const
{
    // The cast forces a floating-point division: 3 of 4 gives 0.75, where integers would give 0.
    return samples > 0 ? static_cast<double>(count) / samples : 0.0;
}

void EvalStats::Add(const CastRecord& record)
{
    _overall.Add(record);
    _writers[record.writer].Add(record);
    _castMicros.push_back(record.castMicros);
    // A digit outside 0 to 9 has no row in the arrays. It is already in the overall group, its
    // writer's group and the cast times, so the per-digit samples can add up to less than the
    // overall ones.
    if (record.digit < 0 || record.digit > 9)
        return;
    _perDigit[static_cast<size_t>(record.digit)].Add(record);
    int column = kColumnOther;
    switch (Classify(record))
    {
    case Outcome::Rejected: column = kColumnRejected; break;
    case Outcome::NoMatch: column = kColumnNoMatch; break;
    default:
        // Correct and Wrong both arrive here and the recognised number picks the column: a 3 read
        // as 8 goes to [3][8]. A missing number, or one such as 10, stays in kColumnOther; used as
        // an index, 10 would be counted as rejected.
        if (record.hasNumber && record.number >= 0 && record.number <= 9)
            column = record.number;
        break;
    }
    ++_confusion[static_cast<size_t>(record.digit)][static_cast<size_t>(column)];
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    // An even count averages the two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 0.5 *
    // (2 + 3) = 2.5. Three values give the one at index 1.
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // The rank counts from 1. For p = 99 and 50 values it is ceil(49.5) = 50, so index 49, the
    // largest value.
    double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    // The clamp comes before the subtraction because a rank of 0, as p = 0 would give, would wrap
    // the unsigned index round to a huge number.
    size_t index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[index];
}

void EvalStats::AddSecondHalf(const CastRecord& record)
{
    _hasSecondHalf = true;
    _secondHalf.Add(record);
}

// Median and Percentile take their vector by value, so each call copies and sorts all the cast
// times while the stored list keeps its order of arrival.
double EvalStats::MedianMicros() const { return Median(_castMicros); }
double EvalStats::P99Micros() const { return Percentile(_castMicros, 99.0); }

std::vector<std::pair<std::string, OutcomeCounts>> EvalStats::WritersByAccuracy() const
{
    std::vector<std::pair<std::string, OutcomeCounts>> out(_writers.begin(), _writers.end());
    // The map hands over the writers in name order and stable_sort keeps that order for equal
    // entries, which is the only source of the tie-break by name.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        double fa = a.second.Fraction(a.second.correct), fb = b.second.Fraction(b.second.correct);
        // Equal ratios divide to the same double, so 9 of 10 and 90 of 100 tie here and the writer
        // with 100 samples comes first.
        if (fa != fb)
            return fa < fb;
        return a.second.samples > b.second.samples;
    });
    return out;
}

namespace
{

nlohmann::json CountsJson(const OutcomeCounts& c)
{
    // samples is a raw count and the rest are fractions from 0 to 1. They can sum to more than 1,
    // because top1 overlaps the outcomes.
    return {{"samples", c.samples},
            {"correct", c.Fraction(c.correct)},
            {"wrong", c.Fraction(c.wrong)},
            {"rejected", c.Fraction(c.rejected)},
            {"no_match", c.Fraction(c.noMatch)},
            {"top1", c.Fraction(c.top1)}};
}

std::string ColumnName(int column)
{
    if (column < 10)
        return std::to_string(column);
    if (column == kColumnRejected)
        return "rejected";
    if (column == kColumnNoMatch)
        return "no_match";
    return "other";
}

std::string Percent(double fraction)
{
    char buffer[32];
    // Six characters before the sign leave room for 100.00, so the columns line up: 0.9375 prints
    // as a space and 93.75%.
    std::snprintf(buffer, sizeof buffer, "%6.2f%%", fraction * 100.0);
    return buffer;
}

} // namespace

nlohmann::json EvalStats::ToJson() const
{
    nlohmann::json out = CountsJson(_overall);
    nlohmann::json perDigit = nlohmann::json::object();
    nlohmann::json confusions = nlohmann::json::object();
    for (int d = 0; d < 10; ++d)
    {
        const OutcomeCounts& c = _perDigit[static_cast<size_t>(d)];
        // A digit with no samples is left out of both per_digit and confusions, so readers must
        // expect missing keys.
        if (c.samples == 0)
            continue;
        perDigit[std::to_string(d)] = CountsJson(c);
        nlohmann::json row = nlohmann::json::object();
        for (int col = 0; col < kConfusionColumns; ++col)
            if (int n = _confusion[static_cast<size_t>(d)][static_cast<size_t>(col)])
                row[ColumnName(col)] = n;
        confusions[std::to_string(d)] = row;
    }
    if (_hasSecondHalf)
        out["second_half"] = CountsJson(_secondHalf);
    out["per_digit"] = perDigit;
    out["confusions"] = confusions;
    out["median_us"] = MedianMicros();
    out["p99_us"] = P99Micros();
    return out;
}

std::string EvalStats::ToText(int worstWriters) const
{
    std::ostringstream out;
    // Overall, digit and writer rows share this format. The two header lines below spell out the
    // same widths by hand, so a changed width has to be changed in both.
    auto row = [&](const std::string& name, const OutcomeCounts& c) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "%-10s %7d  %s  %s  %s  %s  %s\n", name.c_str(), c.samples,
                      Percent(c.Fraction(c.correct)).c_str(), Percent(c.Fraction(c.wrong)).c_str(),
                      Percent(c.Fraction(c.rejected)).c_str(), Percent(c.Fraction(c.noMatch)).c_str(),
                      Percent(c.Fraction(c.top1)).c_str());
        out << buffer;
    };
    out << "           samples   correct     wrong  rejected  no match      top1\n";
    row("all", _overall);
    if (_hasSecondHalf)
        row("2nd half", _secondHalf);
    for (int d = 0; d < 10; ++d)
        if (_perDigit[static_cast<size_t>(d)].samples > 0)
            row("digit " + std::to_string(d), _perDigit[static_cast<size_t>(d)]);

    bool anyOther = false;
    for (const auto& r : _confusion)
        anyOther = anyOther || r[kColumnOther] > 0;
    // kColumnOther is the last column, so dropping it when it is empty just means stopping one
    // column earlier.
    int columns = anyOther ? kConfusionColumns : kConfusionColumns - 1;
    out << "\nconfusion (rows: written digit; columns: recognised digit, rej = rejected, none = no match"
        << (anyOther ? ", other = not a digit" : "") << ")\n     ";
    // Indexed with col - 10, so the order must follow kColumnRejected, kColumnNoMatch,
    // kColumnOther.
    const char* tail[] = {"rej", "none", "other"};
    for (int col = 0; col < columns; ++col)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%6s", col < 10 ? std::to_string(col).c_str() : tail[col - 10]);
        out << buffer;
    }
    out << "\n";
    for (int d = 0; d < 10; ++d)
    {
        if (_perDigit[static_cast<size_t>(d)].samples == 0)
            continue;
        out << "  " << d << "  ";
        for (int col = 0; col < columns; ++col)
        {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%6d", _confusion[static_cast<size_t>(d)][static_cast<size_t>(col)]);
            out << buffer;
        }
        out << "\n";
    }

    auto writers = WritersByAccuracy();
    // The test for a positive limit also protects the cast in the loop: -1 as size_t would be huge
    // and list every writer.
    if (worstWriters > 0 && !writers.empty())
    {
        out << "\nworst writers (lowest correct rate)\n";
        out << "writer     samples   correct     wrong  rejected  no match      top1\n";
        for (size_t i = 0; i < writers.size() && i < static_cast<size_t>(worstWriters); ++i)
            row(writers[i].first, writers[i].second);
    }

    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "\ncast time: median %.1f us, p99 %.1f us (%d casts)\n", MedianMicros(),
                  P99Micros(), _overall.samples);
    out << buffer;
    return out.str();
}

} // namespace InkMatchTool
