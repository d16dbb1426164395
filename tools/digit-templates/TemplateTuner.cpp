/*
 * Finds a set of digit templates that reads labelled drawings well, from costs computed once up
 * front. CostTable::Build matches candidates with drawings in parallel and keeps the costs under
 * the cap; the tuner works from those columns and runs no matching itself. BestOf reduces a set of
 * candidate indices to the best digit, cost and rival per drawing, which Score, GroupScores and
 * Figures turn into numbers. Select changes the set greedily by comparing such numbers, at a fixed
 * threshold or one derived from the allowed wrong readings. Drawings and candidates are linked by
 * index, so both orders must stay fixed.
 */
#include "tools/digit-templates/TemplateTuner.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <map>
#include <thread>

#include "recognition/core/MarginMatchingMethod.h"
#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"
#include "recognition/core/SqrDistanceDTWMatchingMethod.h"
#include "recognition/core/SqrDistanceMatchingMethod.h"
#include "recognition/core/SqrMemoryMatchingMethod.h"

namespace DigitTemplates
{

using namespace Scrivio::InkMatch;

namespace
{

// 4000 bins of 0.00005 over [0, 0.2): the threshold can then be found in one pass over the bins,
// without sorting costs.
constexpr int kBins = 4000;
constexpr float kBinWidth = CostTable::kCap / static_cast<float>(kBins);
constexpr float kNone = std::numeric_limits<float>::infinity();

int BinOf(float cost)
{
    return std::min(kBins - 1, static_cast<int>(cost / kBinWidth));
}

/// Runs body(i) for i in [0, count) on `threads` threads.
template <typename Body>
void ParallelFor(int count, int threads, Body body)
{
    // Threads draw the next index from this shared counter, so uneven items balance out. Items run
    // in no fixed order and side by side, so body must not write where another index does.
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t)
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                body(i);
        });
    for (std::thread& thread : pool)
        thread.join();
}

/// Correct and wrong readings per cost bin.
struct Histogram
{
    std::vector<int> correct = std::vector<int>(kBins, 0);
    std::vector<int> wrong = std::vector<int>(kBins, 0);
    int fixedEdge = -1; ///< judge at this bin edge instead (see TuneOptions::threshold)
    int penalty100 = 300;

    // With a threshold of 0.13 the edge is 0.13 / 0.00005 = 2600 and a penalty of 3.0 becomes 300.
    // A negative threshold leaves fixedEdge at -1, and Score then searches for the edge.
    void Judge(const TuneOptions& options)
    {
        if (options.threshold >= 0.0f)
        {
            fixedEdge = std::min(kBins, static_cast<int>(options.threshold / kBinWidth + 0.5f));
            penalty100 = static_cast<int>(options.penalty * 100.0 + 0.5);
        }
    }

    void Add(float cost, bool right, int delta)
    {
        // Unmatched drawings have infinite cost and stop here: they count neither as correct nor
        // as wrong, and no infinity is cast to a bin.
        if (cost >= CostTable::kCap)
            return;
        (right ? correct : wrong)[static_cast<std::size_t>(BinOf(cost))] += delta;
    }

    /// Readings correct below the highest bin edge whose wrong readings stay within
    /// allowedWrong, and that edge.
    int Score(int allowedWrong, int* edge = nullptr) const
    {
        if (fixedEdge >= 0)
        {
            // Scaled by 100 so that fractional penalties still order the candidates.
            long sum = 0;
            // 50 correct and 4 wrong readings below the edge at penalty 3 give 5000 - 1200 = 3800.
            for (int b = 0; b < fixedEdge; ++b)
                sum += 100L * correct[static_cast<std::size_t>(b)] - static_cast<long>(penalty100) * wrong[static_cast<std::size_t>(b)];
            if (edge)
                *edge = fixedEdge;
            return static_cast<int>(sum);
        }
        int wrongSum = 0, correctSum = 0, best = 0, bestEdge = 0;
        for (int b = 0; b < kBins; ++b)
        {
            // A bin's wrong readings are added before its correct ones, so a bin that breaks the
            // limit contributes nothing. With allowedWrong 1 and a wrong reading in bins 3 and 5,
            // the edge becomes 5 and covers bins 0 to 4.
            wrongSum += wrong[static_cast<std::size_t>(b)];
            if (wrongSum > allowedWrong)
                break;
            correctSum += correct[static_cast<std::size_t>(b)];
            best = correctSum;
            bestEdge = b + 1;
        }
        if (edge)
            *edge = bestEdge;
        return best;
    }
};

} // namespace

CostTable CostTable::Build(const std::vector<TuneDrawing>& drawings, const std::vector<TuneCandidate>& candidates, int methodNumber,
                           float alpha, int threads)
{
    CostTable table;
    // Sized before the threads start, so that a thread fills its own column while the outer vector
    // stays put. A pair without an entry counts as rejected.
    table._columns.resize(candidates.size());
    ParallelFor(static_cast<int>(candidates.size()), threads, [&](int c) {
        std::unique_ptr<MatchingMethod> owned;
        // Method 2 and numbers outside 0 to 3 take the default. alpha matters to methods 1 and 3
        // here.
        switch (methodNumber)
        {
        case 0: owned = std::make_unique<SqrDistanceDTWMatchingMethod>(kCap); break;
        case 1: owned = std::make_unique<SqrDTWMatchingMemoryCostMethod>(alpha, kCap); break;
        case 3: owned = std::make_unique<SqrMemoryMatchingMethod>(alpha, kCap); break;
        default: owned = std::make_unique<SqrDistanceMatchingMethod>(kCap); break;
        }
        MatchingMethod& method = *owned;
        const TuneCandidate& candidate = candidates[static_cast<std::size_t>(c)];
        std::vector<Entry>& column = table._columns[static_cast<std::size_t>(c)];
        for (std::size_t d = 0; d < drawings.size(); ++d)
        {
            // Authored candidates have writer -1 and meet the drawings of every writer. A
            // candidate made of a drawing skips its writer's own drawings, the source drawing
            // among them.
            if (drawings[d].glyph->Length() != candidate.glyph->Length() ||
                (candidate.writer >= 0 && drawings[d].writer == candidate.writer))
                continue;
            GlyphMatchPtr match = method.Match(drawings[d].glyph, candidate.glyph);
            if (match && match->Cost() < kCap)
                column.push_back({static_cast<int>(d), match->Cost()});
        }
    });
    return table;
}

// Keeps references to the drawings, candidates and table, so these must outlive the tuner. judged
// needs one flag per drawing; unjudged ones have no influence on Select.
TemplateTuner::TemplateTuner(const std::vector<TuneDrawing>& drawings, const std::vector<TuneCandidate>& candidates,
                             const CostTable& table, std::vector<bool> judged)
    : _drawings(drawings), _candidates(candidates), _table(table), _judged(std::move(judged))
{
    _judgedCount = static_cast<int>(std::count(_judged.begin(), _judged.end(), true));
    std::map<int, int> index;
    for (const TuneDrawing& d : _drawings)
    {
        auto it = index.try_emplace(d.writer, static_cast<int>(index.size())).first;
        _writerIndex.push_back(it->second);
    }
    _writers = static_cast<int>(index.size());
    // Groups by writer id with its lowest bit dropped, so that writers of both parities
    // (the hold-out split) share each group.
    _writerGroup.assign(static_cast<std::size_t>(_writers), 0);
    for (const auto& [writer, k] : index)
        _writerGroup[static_cast<std::size_t>(k)] = writer / 2;
}

float TemplateTuner::Judged(const Best& b, float margin)
{
    return margin > 0.0f ? MarginMatchingMethod::RaisedCost(b.cost, b.rival, margin) : b.cost;
}

// Example: a 3 at 0.10 is best, then an 8 at 0.07 takes over and 0.10 becomes the rival; a later 3
// at 0.08 lowers the rival to 0.08. Drawings that match nothing keep digit -1 and infinite cost.
std::vector<TemplateTuner::Best> TemplateTuner::BestOf(const std::vector<int>& set) const
{
    // Slot order decides equal costs, as in a field: the earlier template wins.
    std::vector<int> ordered = set;
    std::sort(ordered.begin(), ordered.end());
    std::vector<Best> best(_drawings.size(), Best{kNone, -1});
    for (int c : ordered)
    {
        const int digit = _candidates[static_cast<std::size_t>(c)].digit;
        for (const CostTable::Entry& e : _table.Column(c))
        {
            Best& b = best[static_cast<std::size_t>(e.drawing)];
            // On a change of digit the old best becomes the rival, since it was no higher than the
            // rival before it. The strict comparison leaves ties with the earlier candidate.
            if (e.cost < b.cost)
                b = {e.cost, digit, digit == b.digit ? b.rival : b.cost};
            else if (digit != b.digit && e.cost < b.rival)
                b.rival = e.cost;
        }
    }
    return best;
}

// Uses the order and strict comparison of BestOf, so both settle on the same template; change them
// together.
std::vector<std::pair<int, float>> TemplateTuner::BestTemplates(const std::vector<int>& set) const
{
    std::vector<int> ordered = set;
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::pair<int, float>> best(_drawings.size(), {-1, kNone});
    for (int c : ordered)
        for (const CostTable::Entry& e : _table.Column(c))
            if (e.cost < best[static_cast<std::size_t>(e.drawing)].second)
                best[static_cast<std::size_t>(e.drawing)] = {c, e.cost};
    return best;
}

int TemplateTuner::Score(const std::vector<Best>& best, const TuneOptions& options) const
{
    // The cast rounds down: 1.2 percent of 1050 judged drawings is 12.6, so 12 wrong readings are
    // allowed.
    const int allowedWrong = static_cast<int>(options.wrongLimit / 100.0 * _judgedCount);
    Histogram h;
    h.Judge(options);
    for (std::size_t d = 0; d < best.size(); ++d)
        if (_judged[d])
            h.Add(Judged(best[d], margin), best[d].digit == _drawings[d].digit, 1);
    return h.Score(allowedWrong);
}

// Meant for a threshold of at least 0 and at least one group. Readings above the threshold add
// nothing, correct ones 100, and wrong ones subtract the penalty in hundredths.
std::vector<int> TemplateTuner::GroupScores(const std::vector<Best>& best, const TuneOptions& options) const
{
    const int penalty100 = static_cast<int>(options.penalty * 100.0 + 0.5);
    std::vector<int> groups(static_cast<std::size_t>(std::max(1, options.groups)), 0);
    for (std::size_t d = 0; d < best.size(); ++d)
        if (_judged[d] && Judged(best[d], options.margin) <= options.threshold)
            groups[static_cast<std::size_t>(_writerGroup[static_cast<std::size_t>(_writerIndex[d])] % options.groups)] +=
                best[d].digit == _drawings[d].digit ? 100 : -penalty100;
    return groups;
}

// Works in rounds of additions, pruning and removals. A template that won its place early can
// become redundant once later ones cover its drawings, so a round looks at removals after
// additions. Indices come back sorted.
std::vector<int> TemplateTuner::Select(std::vector<int> set, const TuneOptions& options, bool verbose)
{
    const int allowedWrong = static_cast<int>(options.wrongLimit / 100.0 * _judgedCount);
    // The limit ends the search even if a template keeps being added in one pass and dropped in
    // the next.
    for (int round = 0; round < 6; ++round)
    {
        bool changed = false;
        // Additions.
        while (static_cast<int>(set.size()) < options.maxTemplates)
        {
            const std::vector<Best> best = BestOf(set);
            Histogram base;
            base.Judge(options);
            for (std::size_t d = 0; d < best.size(); ++d)
                if (_judged[d])
                    base.Add(Judged(best[d], options.margin), best[d].digit == _drawings[d].digit, 1);
            const int baseScore = base.Score(allowedWrong);
            std::vector<bool> inSet(static_cast<std::size_t>(_table.Candidates()), false);
            for (int c : set)
                inSet[static_cast<std::size_t>(c)] = true;

            std::vector<int> scores(static_cast<std::size_t>(_table.Candidates()), std::numeric_limits<int>::min());
            const bool fixed = options.threshold >= 0.0f;
            const int penalty100 = static_cast<int>(options.penalty * 100.0 + 0.5);
            // At penalty 3, turning an accepted wrong reading into a correct one is worth 100 -
            // (-300) = 400; reading a rejected drawing correctly is worth 100.
            auto contribution = [&](float cost, bool right) {
                return cost <= options.threshold ? (right ? 100 : -penalty100) : 0;
            };
            ParallelFor(_table.Candidates(), options.threads, [&](int c) {
                if (inSet[static_cast<std::size_t>(c)])
                    return;
                const int digit = _candidates[static_cast<std::size_t>(c)].digit;
                if (fixed)
                {
                    // At a fixed threshold every drawing counts on its own: sum the changes,
                    // and count the writers whose readings improve.
                    std::vector<int> perWriter(static_cast<std::size_t>(_writers), 0);
                    int delta = 0;
                    for (const CostTable::Entry& e : _table.Column(c))
                    {
                        const std::size_t d = static_cast<std::size_t>(e.drawing);
                        if (!_judged[d])
                            continue;
                        const Best& old = best[d];
                        // Repeats the update step of BestOf for one more template, which spares a
                        // rebuild per candidate. A new rival changes a judged cost only through
                        // the margin, so without one it is skipped.
                        Best now = old;
                        if (e.cost < old.cost)
                            now = {e.cost, digit, digit == old.digit ? old.rival : old.cost};
                        else if (options.margin > 0.0f && digit != old.digit && e.cost < old.rival)
                            now.rival = e.cost;
                        else
                            continue;
                        const int change = contribution(Judged(now, options.margin), now.digit == _drawings[d].digit) -
                                           contribution(Judged(old, options.margin), old.digit == _drawings[d].digit);
                        delta += change;
                        perWriter[static_cast<std::size_t>(_writerIndex[d])] += change;
                    }
                    // Net gains count: a writer with one more correct and one more wrong reading
                    // at penalty 3 ends at -200 and is not improved.
                    const int improved = static_cast<int>(std::count_if(perWriter.begin(), perWriter.end(), [](int v) { return v > 0; }));
                    if (improved < options.minWriters)
                        return;
                    if (options.groups > 1)
                    {
                        // Gains of 500, 200 and 300 in three groups count as 200 x 3 = 600 instead
                        // of 1000. The factor keeps the result on the scale of a total, which
                        // minGain is compared with.
                        std::vector<int> perGroup(static_cast<std::size_t>(options.groups), 0);
                        for (int w = 0; w < _writers; ++w)
                            perGroup[static_cast<std::size_t>(_writerGroup[static_cast<std::size_t>(w)] % options.groups)] += perWriter[static_cast<std::size_t>(w)];
                        delta = *std::min_element(perGroup.begin(), perGroup.end()) * options.groups;
                    }
                    scores[static_cast<std::size_t>(c)] = baseScore + delta;
                    return;
                }
                // Without a fixed threshold one changed reading can move the edge, so the gain is
                // no sum over drawings; the histogram is copied and scored afresh.
                Histogram h = base;
                for (const CostTable::Entry& e : _table.Column(c))
                {
                    const std::size_t d = static_cast<std::size_t>(e.drawing);
                    if (!_judged[d] || !(e.cost < best[d].cost))
                        continue;
                    h.Add(best[d].cost, best[d].digit == _drawings[d].digit, -1);
                    h.Add(e.cost, digit == _drawings[d].digit, 1);
                }
                scores[static_cast<std::size_t>(c)] = h.Score(allowedWrong);
            });
            const auto top = std::max_element(scores.begin(), scores.end());
            if (*top == std::numeric_limits<int>::min())
                break; // every candidate is in the set or refused
            // Fixed-threshold scores are in hundredths, so a minGain of 3 has to be compared as
            // 300.
            const int scale = options.threshold >= 0.0f ? 100 : 1;
            if (*top - baseScore < options.minGain * scale)
                break;
            const int chosen = static_cast<int>(top - scores.begin());
            set.push_back(chosen);
            changed = true;
            if (verbose)
                std::fprintf(stderr, "+ %-44s %4zu templates, %5.2f %% correct\n",
                             (_candidates[static_cast<std::size_t>(chosen)].family + "_" +
                              _candidates[static_cast<std::size_t>(chosen)].style.Tag()).c_str(),
                             set.size(), 100.0 * *top / scale / _judgedCount);
        }
        // With groups at a fixed threshold: drop the template whose absence helps most in the
        // group it helps least, while that helps every group.
        while (options.pruneHarmful && options.threshold >= 0.0f && options.groups > 1)
        {
            const std::vector<int> full = GroupScores(BestOf(set), options);
            std::vector<int> worst(set.size(), 0);
            ParallelFor(static_cast<int>(set.size()), options.threads, [&](int k) {
                std::vector<int> without = set;
                without.erase(without.begin() + k);
                const std::vector<int> g = GroupScores(BestOf(without), options);
                // The smallest change over the groups decides: +500 and -100 give -100 and keep
                // the template, +100 and +300 give 100 and make it a candidate for dropping.
                int least = std::numeric_limits<int>::max();
                for (std::size_t i = 0; i < g.size(); ++i)
                    least = std::min(least, g[i] - full[i]);
                worst[static_cast<std::size_t>(k)] = least;
            });
            const auto most = std::max_element(worst.begin(), worst.end());
            if (most == worst.end() || *most <= 0)
                break;
            const int k = static_cast<int>(most - worst.begin());
            if (verbose)
                std::fprintf(stderr, "x %-44s gain %d in every group\n",
                             (_candidates[static_cast<std::size_t>(set[k])].family + "_" +
                              _candidates[static_cast<std::size_t>(set[k])].style.Tag()).c_str(), *most);
            set.erase(set.begin() + k);
            changed = true;
        }
        // Removals: drop the template whose absence costs least, while that is below minGain.
        while (options.removals)
        {
            // A loss is the full score minus the score without the template. It is negative for a
            // template that does harm, so such ones go first.
            const int full = Score(BestOf(set), options);
            std::vector<int> losses(set.size(), 0);
            ParallelFor(static_cast<int>(set.size()), options.threads, [&](int k) {
                std::vector<int> without = set;
                without.erase(without.begin() + k);
                losses[static_cast<std::size_t>(k)] = full - Score(BestOf(without), options);
            });
            const auto least = std::min_element(losses.begin(), losses.end());
            const int scale = options.threshold >= 0.0f ? 100 : 1;
            if (least == losses.end() || *least >= options.minGain * scale)
                break;
            const int k = static_cast<int>(least - losses.begin());
            if (verbose)
                std::fprintf(stderr, "- %-44s loss %d\n",
                             (_candidates[static_cast<std::size_t>(set[k])].family + "_" +
                              _candidates[static_cast<std::size_t>(set[k])].style.Tag()).c_str(), *least);
            set.erase(set.begin() + k);
            changed = true;
        }
        if (!changed)
            break;
    }
    std::sort(set.begin(), set.end());
    return set;
}

// Covers whichever drawings are flagged, judged or not. A negative threshold is derived from these
// same drawings, so the rates then show what they allow at their own best threshold.
TuneFigures TemplateTuner::Figures(const std::vector<int>& set, const std::vector<bool>& which, float threshold, double wrongLimit) const
{
    const std::vector<Best> best = BestOf(set);
    TuneFigures f;
    if (threshold < 0.0f)
    {
        Histogram h;
        int count = 0;
        for (std::size_t d = 0; d < best.size(); ++d)
            if (which[d])
            {
                h.Add(Judged(best[d], margin), best[d].digit == _drawings[d].digit, 1);
                ++count;
            }
        // If the first bin already breaks the limit, the edge stays 0 and the threshold becomes 0,
        // which accepts nothing but costs of 0.
        int edge = 0;
        h.Score(static_cast<int>(wrongLimit / 100.0 * count), &edge);
        // Every cost below the edge is accepted; a field accepts cost <= threshold.
        threshold = std::nextafter(static_cast<float>(edge) * kBinWidth, 0.0f);
    }
    f.threshold = threshold;
    for (std::size_t d = 0; d < best.size(); ++d)
    {
        if (!which[d])
            continue;
        const int digit = _drawings[d].digit;
        ++f.drawings;
        ++f.drawingsPerDigit[static_cast<std::size_t>(digit)];
        // Counts the digit read regardless of the threshold, so top1 can exceed correct; the gap
        // is correct readings that were rejected.
        if (best[d].digit == digit)
            ++f.top1;
        if (Judged(best[d], margin) <= threshold)
        {
            if (best[d].digit == digit)
            {
                ++f.correct;
                ++f.correctPerDigit[static_cast<std::size_t>(digit)];
            }
            else
            {
                ++f.wrong;
                ++f.wrongPerDigit[static_cast<std::size_t>(digit)];
            }
        }
    }
    return f;
}

} // namespace DigitTemplates
