#include "recognition/core/StrokeToStrokeMatchingMethod.h"

#include <cmath>

#include "recognition/core/Glyph.h"

namespace Scrivio::InkMatch
{

GlyphMatchPtr StrokeToStrokeMatchingMethod::Match(const GlyphPtr& src, const GlyphPtr& tgt)
{
    if (!src || !tgt)
        return nullptr;
    const std::optional<std::vector<int>> pairing = MatchStrokes(*src, *tgt);
    if (!pairing)
    {
        error.Resize(0, 0);
        matchMatrix.Release();
        return nullptr;
    }

    std::vector<StrokeMatch> matches;
    matches.reserve(pairing->size());
    float costSum = 0.0f;
    float weightSum = 0.0f;
    for (std::size_t i = 0; i < pairing->size(); ++i)
    {
        StrokeMatch& match = *matchMatrix(static_cast<int>(i), (*pairing)[i]);
        costSum += match.cost;
        weightSum += match.weight;
        matches.push_back(std::move(match));
    }
    error.Resize(0, 0);
    matchMatrix.Release();
    const float cost = std::sqrt(costSum / weightSum);
    return std::make_shared<GlyphMatch>(src, tgt, std::move(matches), cost, threshold);
}

std::optional<std::vector<int>> StrokeToStrokeMatchingMethod::MatchStrokes(const Glyph& src, const Glyph& tgt)
{
    if (src.Length() != tgt.Length())
        return std::nullopt;
    const int n = src.Length();
    error.Resize(n, n);
    matchMatrix.Resize(n, n);
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            srcStroke = src[i];
            tgtStroke = tgt[j];
            std::optional<StrokeMatch> match;
            if (srcStroke && tgtStroke)
                match = GetStrokeMatch();
            if (!match)
            {
                srcStroke = nullptr;
                tgtStroke = nullptr;
                return std::nullopt;
            }
            error(i, j) = match->cost;
            matchMatrix(i, j) = std::move(match);
        }
    }
    srcStroke = nullptr;
    tgtStroke = nullptr;
    return HungarianMethod(error);
}

} // namespace Scrivio::InkMatch
