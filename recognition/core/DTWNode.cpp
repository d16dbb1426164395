#include "recognition/core/DTWNode.h"

namespace Scrivio::InkMatch
{

DTWNode::DTWNode(float costPI, float costPJ, float costPIJ)
{
    // The smaller single step, costPJ on a tie; the diagonal only when strictly cheaper.
    const bool fromJ = costPJ <= costPI;
    const float single = fromJ ? costPJ : costPI;
    if (costPIJ < single)
    {
        cost = costPIJ;
        prevNode = DTWPrev::PrevIJ;
    }
    else if (fromJ)
    {
        cost = costPJ;
        prevNode = DTWPrev::PrevJ;
    }
    else
    {
        cost = costPI;
        prevNode = DTWPrev::PrevI;
    }
}

} // namespace Scrivio::InkMatch
