#pragma once
/// One cell of a dynamic-time-warping table: least accumulated cost and the step into it.

#include <cstdint>

namespace Scrivio::InkMatch
{

/// Step taken into a cell. Bit 0: from the previous source point; bit 1: from the previous
/// target point.
enum class DTWPrev : std::uint8_t
{
    None = 0,
    PrevI = 1,
    PrevJ = 2,
    PrevIJ = 3,
};

struct DTWNode
{
    DTWNode() = default;
    DTWNode(float nodeCost, DTWPrev step) : cost(nodeCost), prevNode(step) {}
    /// The cheapest predecessor: PrevIJ when strictly below min(costPI, costPJ); otherwise
    /// PrevJ when costPJ <= costPI, else PrevI.
    DTWNode(float costPI, float costPJ, float costPIJ)
    {
        // The smaller single step, costPJ on a tie; the diagonal only when strictly cheaper.
        // Written without branches (min selections and flag arithmetic): the choice changes
        // from cell to cell and would defeat branch prediction. On a tie the two single costs
        // are one value, so taking costPI's there changes no cost; a NaN costPJ gives costPI,
        // as the comparison rule does.
        const bool fromJ = costPJ <= costPI;
        const float single = costPJ < costPI ? costPJ : costPI;
        const bool diagonal = costPIJ < single;
        cost = costPIJ < single ? costPIJ : single;
        prevNode = static_cast<DTWPrev>((1u + static_cast<unsigned>(fromJ)) | (3u * static_cast<unsigned>(diagonal)));
    }

    /// A node with `cost + value` and the same step.
    DTWNode operator+(float value) const { return {cost + value, prevNode}; }
    operator float() const { return cost; }

    float cost = 0.0f;
    DTWPrev prevNode = DTWPrev::None;
};

} // namespace Scrivio::InkMatch
