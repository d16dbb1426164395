#pragma once
/// Contract shared by all matching methods, best-template choice and the assignment solver.

#include <optional>
#include <string>
#include <vector>

#include "recognition/core/Forward.h"
#include "recognition/core/GlyphMatch.h"
#include "recognition/core/DenseMatrix.h"

namespace Scrivio::InkMatch
{

/// Compares a drawn glyph (source) with template glyphs (targets). A method object keeps
/// working state between calls: one caller at a time, main thread only.
class MatchingMethod
{
public:
    using StrokeMatch = GlyphMatch::StrokeMatch;

    virtual ~MatchingMethod() = default;

    /// The match of src with tgt, or nullptr when they cannot be compared.
    virtual GlyphMatchPtr Match(const GlyphPtr& src, const GlyphPtr& tgt) = 0;
    /// Index of the best (strictly lowest cost, first on ties) target, or -1; bestMatch gets
    /// its match or nullptr. Empty slots are skipped but keep their index; the threshold plays
    /// no part in the choice. A null array gives -1.
    virtual int MultiMatch(const GlyphPtr& src, const GlyphArrayPtr& targets, GlyphMatchPtr& bestMatch);
    /// Display name of the method.
    virtual std::string Name() const = 0;

    /// Minimum-cost one-to-one assignment of rows to columns of a square matrix (Hungarian
    /// method with potentials, O(n^3)): result[row] = column. nullopt when costs that are not
    /// numbers leave no column to pick, or when the matrix is not square.
    static std::optional<std::vector<int>> HungarianMethod(const Matrix<float>& costMatrix);

    float threshold = 0.0f; ///< a match is valid when its cost is at most this
};

} // namespace Scrivio::InkMatch
