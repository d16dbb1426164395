#include "recognition/core/DTWNode.h"

// DTWNode is defined inline: the warping tables construct one per cell.
static_assert(sizeof(Scrivio::InkMatch::DTWNode) == 8, "a table cell is a float and a one-byte step");
