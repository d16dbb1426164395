#pragma once
/// Picks the templates of the game's digit set from a large pool of candidate shapes and
/// styles, by how well the picked set recognises labelled handwriting: greedy additions and
/// removals, each judged by the share of drawings read correctly at the threshold that keeps
/// the share of wrong readings at or below a limit.
///
/// Only aggregate figures of the handwriting decide: the candidates are the authored shapes
/// (and, when asked, the drawings themselves, each judged only by other writers' drawings).

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "recognition/core/Glyph.h"
#include "tools/digit-templates/DigitCatalogue.h"

namespace DigitTemplates
{

/// One labelled drawing as a digit field builds it (normalised, resampled).
struct TuneDrawing
{
    int digit = 0;
    int writer = 0;
    Scrivio::InkMatch::GlyphPtr glyph;
    int sample = -1; ///< the drawing's index among the samples of the data file
};

/// One candidate template.
struct TuneCandidate
{
    std::string family;
    WritingStyle style;
    int digit = 0;
    Scrivio::InkMatch::GlyphPtr glyph;
    /// A candidate made of a drawing of the data: its writer (whose own drawings it is never
    /// matched with, so that it is judged as a template of another writer would be) and its
    /// sample index; -1 for the authored shapes.
    int writer = -1;
    int sample = -1;
};

/// Costs of every candidate against every drawing of its stroke count, kept only where they
/// are below the cap: a cost at or over it is rejected at any threshold the tuner considers.
class CostTable
{
public:
    struct Entry
    {
        int drawing;
        float cost;
    };

    static constexpr float kCap = 0.2f;

    /// Matches with the point method (0 to 3, as a field numbers them; alpha for the memory
    /// costs) on `threads` threads.
    static CostTable Build(const std::vector<TuneDrawing>& drawings, const std::vector<TuneCandidate>& candidates, int method,
                           float alpha, int threads);

    const std::vector<Entry>& Column(int candidate) const { return _columns[static_cast<std::size_t>(candidate)]; }
    int Candidates() const { return static_cast<int>(_columns.size()); }

private:
    std::vector<std::vector<Entry>> _columns;
};

/// Figures of a set on a group of drawings.
struct TuneFigures
{
    int drawings = 0;
    int correct = 0;
    int wrong = 0;
    int top1 = 0;
    float threshold = 0.0f;
    std::vector<int> correctPerDigit = std::vector<int>(10, 0);
    std::vector<int> wrongPerDigit = std::vector<int>(10, 0);
    std::vector<int> drawingsPerDigit = std::vector<int>(10, 0);

    double CorrectRate() const { return drawings ? 100.0 * correct / drawings : 0.0; }
    double WrongRate() const { return drawings ? 100.0 * wrong / drawings : 0.0; }
};

struct TuneOptions
{
    double wrongLimit = 1.2;  ///< percent of the drawings read wrong that the threshold allows
    int maxTemplates = 300;
    int minGain = 3;          ///< drawings a change must win to be made
    int threads = 8;
    /// With a threshold (>= 0) the set is judged at that fixed threshold by
    /// correct − penalty × wrong instead.
    float threshold = -1.0f;
    double penalty = 3.0;
    /// At a fixed threshold: a candidate is only added when it raises the score of at least
    /// this many writers (a shape one writer alone uses is that writer's, not the game's).
    int minWriters = 1;
    bool removals = true;
    /// At a fixed threshold, with groups > 1: the writers are split into this many groups
    /// and a candidate is judged by its gain in the group it helps least (times the number
    /// of groups), so that only shapes that help every group are added.
    int groups = 1;
    /// With groups: drop templates whose absence helps every group.
    bool pruneHarmful = false;
    /// Above 0: drawings are read as the margin method reads them (MarginMatchingMethod,
    /// without its mirror test): a rival number within the margin raises the cost.
    float margin = 0.0f;
};

class TemplateTuner
{
public:
    TemplateTuner(const std::vector<TuneDrawing>& drawings, const std::vector<TuneCandidate>& candidates,
                  const CostTable& table, std::vector<bool> judged);

    /// The margin the figures are measured with (see TuneOptions::margin).
    float margin = 0.0f;

    /// Greedy: adds the candidate that wins most correct readings until none wins minGain or
    /// the set is full, then drops every template whose loss is below minGain, and repeats
    /// while that changes the set.
    std::vector<int> Select(std::vector<int> start, const TuneOptions& options, bool verbose);

    /// Figures of the set on the drawings where `which` is true, at the given threshold
    /// (a negative one: the highest threshold whose wrong share is within wrongLimit).
    TuneFigures Figures(const std::vector<int>& set, const std::vector<bool>& which, float threshold, double wrongLimit) const;

    /// The best template of every drawing (−1 when none is under the cap) and its cost.
    std::vector<std::pair<int, float>> BestTemplates(const std::vector<int>& set) const;

private:
    struct Best
    {
        float cost;
        int digit;
        float rival = std::numeric_limits<float>::infinity(); ///< least cost of another digit
    };
    /// The cost the drawing is judged by: the best cost, raised by a close rival with a margin.
    static float Judged(const Best& b, float margin);
    std::vector<Best> BestOf(const std::vector<int>& set) const;
    int Score(const std::vector<Best>& best, const TuneOptions& options) const;
    /// Per group of writers: correct − penalty × wrong at the fixed threshold, in hundredths.
    std::vector<int> GroupScores(const std::vector<Best>& best, const TuneOptions& options) const;

    const std::vector<TuneDrawing>& _drawings;
    const std::vector<TuneCandidate>& _candidates;
    const CostTable& _table;
    std::vector<bool> _judged;
    int _judgedCount = 0;
    std::vector<int> _writerIndex; ///< per drawing, 0 .. _writers-1
    int _writers = 0;
    std::vector<int> _writerGroup; ///< per writer index
};

} // namespace DigitTemplates
