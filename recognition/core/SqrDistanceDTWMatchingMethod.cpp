#include "recognition/core/SqrDistanceDTWMatchingMethod.h"

#include <algorithm>

#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

// Classic dynamic-time-warping recurrence, O(n m) per table. Cell (i, j) of the inverse table
// pairs source point n - 1 - i with target point j.
void SqrDistanceDTWMatchingMethod::BuildDTW()
{
    const Stroke& s = *srcStroke;
    const Stroke& t = *tgtStroke;
    const int n = s.Length();
    const int m = t.Length();
    directDTW.Resize(n, m);
    inverseDTW.Resize(n, m);
    if (n == 0 || m == 0)
        return;
    auto d = [&](int i, int j) { return Vec2::SqrDistance(s[i], t[j]); };
    auto r = [n](int i) { return n - 1 - i; };

    directDTW(0, 0) = DTWNode(d(0, 0), DTWPrev::None);
    inverseDTW(0, 0) = DTWNode(d(n - 1, 0), DTWPrev::None);
    for (int i = 1; i < n; ++i)
    {
        directDTW(i, 0) = DTWNode(directDTW(i - 1, 0).cost + d(i, 0), DTWPrev::PrevI);
        inverseDTW(i, 0) = DTWNode(inverseDTW(i - 1, 0).cost + d(r(i), 0), DTWPrev::PrevI);
    }
    for (int j = 1; j < m; ++j)
    {
        directDTW(0, j) = DTWNode(directDTW(0, j - 1).cost + d(0, j), DTWPrev::PrevJ);
        inverseDTW(0, j) = DTWNode(inverseDTW(0, j - 1).cost + d(n - 1, j), DTWPrev::PrevJ);
    }
    for (int j = 1; j < m; ++j)
    {
        for (int i = 1; i < n; ++i)
        {
            directDTW(i, j) = DTWNode(directDTW(i - 1, j), directDTW(i, j - 1), directDTW(i - 1, j - 1)) + d(i, j);
            inverseDTW(i, j) =
                DTWNode(inverseDTW(i - 1, j), inverseDTW(i, j - 1), inverseDTW(i - 1, j - 1)) + d(r(i), j);
        }
    }
}

void SqrDistanceDTWMatchingMethod::BacktrackPath(bool direct, std::vector<int>& aIndices,
                                                 std::vector<int>& bIndices) const
{
    const Matrix<DTWNode>& table = direct ? directDTW : inverseDTW;
    const int n = table.Rows();
    aIndices.clear();
    bIndices.clear();
    int i = n - 1;
    int j = table.Cols() - 1;
    // Every step lowers i + j by at least one, so the walk ends within n + m cells.
    for (int guard = n + table.Cols(); guard > 0; --guard)
    {
        aIndices.push_back(direct ? i : n - 1 - i);
        bIndices.push_back(j);
        const auto step = static_cast<unsigned>(table(i, j).prevNode);
        if (step == 0)
            break;
        i -= static_cast<int>(step & 1u);
        j -= static_cast<int>((step >> 1) & 1u);
    }
    std::reverse(aIndices.begin(), aIndices.end());
    std::reverse(bIndices.begin(), bIndices.end());
}

std::optional<GlyphMatch::StrokeMatch> SqrDistanceDTWMatchingMethod::GetStrokeMatch()
{
    const int n = srcStroke->Length();
    const int m = tgtStroke->Length();
    if (n < 2 || m < 2)
        return std::nullopt;
    BuildDTW();
    const bool direct = directDTW(n - 1, m - 1).cost < inverseDTW(n - 1, m - 1).cost;
    const float cost = direct ? directDTW(n - 1, m - 1).cost : inverseDTW(n - 1, m - 1).cost;
    std::vector<int> a, b;
    BacktrackPath(direct, a, b);
    directDTW.Release();
    inverseDTW.Release();
    const auto pairs = static_cast<float>(a.size());
    return StrokeMatch(cost, pairs, srcStroke, tgtStroke, std::move(a), std::move(b));
}

} // namespace Scrivio::InkMatch
