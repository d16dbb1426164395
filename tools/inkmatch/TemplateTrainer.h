#pragma once
/// Chooses digit templates from labelled glyphs: per digit and stroke count,
/// k-medoids under a matching method's cost, with every candidate's cost
/// lowered by its distance to other digits' samples so that medoids which
/// tell digits apart are preferred.

#include <memory>
#include <vector>

#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/MatchingMethod.h"

namespace InkMatchTool
{

/// One normalised, resampled sample glyph with its digit.
struct LabelledGlyph
{
    int digit = 0;
    Scrivio::InkMatch::GlyphPtr glyph;
};

struct TrainerSettings
{
    int perDigit = 3;           ///< templates per digit and stroke count (fewer when the group is smaller)
    int poolLimit = 150;        ///< samples of one group considered as medoids (evenly spread)
    int intrudersPerDigit = 30; ///< samples of each other digit that measure separation
    int nearestIntruders = 3;   ///< separation = mean cost of this many nearest other-digit samples
    float separationWeight = 0.5f; ///< how much separation lowers a candidate's cost
    int maxIterations = 10;     ///< rounds of the alternating k-medoids refinement
};

/// A chosen template: the digit, its stroke count, its rank within the group and the sample.
struct ChosenTemplate
{
    int digit = 0;
    int strokeCount = 0;
    int rank = 0;
    int groupSize = 0;
    Scrivio::InkMatch::GlyphPtr glyph;
};

/// Chooses templates, digits ascending, then stroke counts ascending, then by rank.
std::vector<ChosenTemplate> ChooseTemplates(const std::vector<LabelledGlyph>& samples,
                                            Scrivio::InkMatch::MatchingMethod& method, const TrainerSettings& settings);

/// k-medoids on a cost matrix cost[i][j] (sample i against candidate medoid j): greedy
/// build, then alternate assignment and per-cluster medoid update until stable. Returns
/// min(k, n) distinct indices, cluster with most members first.
std::vector<int> KMedoids(const std::vector<std::vector<double>>& cost, int k, int maxIterations);

/// A template asset made from a sample: copies of its strokes, named "d<digit>-s<strokes>-<rank>".
std::shared_ptr<Scrivio::InkMatch::GlyphNumberExtension> MakeTemplate(const ChosenTemplate& chosen);

} // namespace InkMatchTool
