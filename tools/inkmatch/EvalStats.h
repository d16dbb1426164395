#pragma once
/// Counting the outcomes of an evaluation run: overall and per-digit rates,
/// the confusion matrix, writers ranked by accuracy and cast-time percentiles.

#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace InkMatchTool
{

/// How one cast ended, judged against the sample's label.
enum class Outcome
{
    Correct,  ///< a valid match of the right number
    Wrong,    ///< a valid match of another number (or of a glyph without a number)
    Rejected, ///< the best match costs more than its threshold
    NoMatch,  ///< no template could be matched (index -1, or nothing to cast)
};

/// Columns of the confusion matrix after the ten digits.
inline constexpr int kColumnRejected = 10;
inline constexpr int kColumnNoMatch = 11;
inline constexpr int kColumnOther = 12; ///< a valid match of a glyph that is not a digit 0–9
inline constexpr int kConfusionColumns = 13;

/// One cast: the written digit, the writer, the best template's number (-1 when it has
/// none), whether the match was valid, whether there was a best template at all, and the
/// time of the cast in microseconds.
struct CastRecord
{
    int digit = 0;
    std::string writer;
    bool matched = false;
    bool valid = false;
    bool hasNumber = false;
    int number = -1;
    double castMicros = 0.0;
};

/// Outcome of one record.
Outcome Classify(const CastRecord& record);

/// Counts of one group of samples (all, one digit or one writer).
struct OutcomeCounts
{
    int samples = 0;
    int correct = 0;
    int wrong = 0;
    int rejected = 0;
    int noMatch = 0;
    int top1 = 0; ///< the best template is of the right number, whatever its cost

    void Add(const CastRecord& record);
    /// count / samples, or 0 for an empty group.
    double Fraction(int count) const;
};

/// Accumulates records and renders the report as text or JSON.
class EvalStats
{
public:
    void Add(const CastRecord& record);
    /// Also counts the record (already given to Add) in the second half of its writer's
    /// samples; from the first call on the reports carry that group as well.
    void AddSecondHalf(const CastRecord& record);

    const OutcomeCounts& Overall() const { return _overall; }
    const OutcomeCounts& SecondHalf() const { return _secondHalf; }
    const std::array<OutcomeCounts, 10>& PerDigit() const { return _perDigit; }
    /// confusion[written digit][column]: columns 0–9 are recognised digits, then
    /// kColumnRejected, kColumnNoMatch, kColumnOther.
    const std::array<std::array<int, kConfusionColumns>, 10>& Confusion() const { return _confusion; }
    /// Median of the cast times, in microseconds (0 without records).
    double MedianMicros() const;
    /// 99th percentile (nearest rank) of the cast times, in microseconds (0 without records).
    double P99Micros() const;
    /// Writers with the lowest correct rate first (ties: more samples first, then by name).
    std::vector<std::pair<std::string, OutcomeCounts>> WritersByAccuracy() const;

    /// The JSON summary: samples, correct, wrong, rejected, no_match, top1 (fractions),
    /// per_digit, median_us, p99_us, confusions; and second_half (the same rate fields) once
    /// AddSecondHalf was called.
    nlohmann::json ToJson() const;
    /// The human-readable report; `worstWriters` limits the writer table.
    std::string ToText(int worstWriters = 5) const;

private:
    OutcomeCounts _overall;
    OutcomeCounts _secondHalf;
    bool _hasSecondHalf = false;
    std::array<OutcomeCounts, 10> _perDigit{};
    std::array<std::array<int, kConfusionColumns>, 10> _confusion{};
    std::map<std::string, OutcomeCounts> _writers;
    std::vector<double> _castMicros;
};

/// Median of the values (mean of the two middle values for an even count); 0 when empty.
double Median(std::vector<double> values);
/// Nearest-rank percentile p in (0, 100]; 0 when empty.
double Percentile(std::vector<double> values, double p);

} // namespace InkMatchTool
