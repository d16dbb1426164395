#pragma once
/// Draws the confusion matrix of an evaluation as a labelled picture.

#include "tools/inkmatch/EvalStats.h"
#include "tools/inkmatch/PngWriter.h"

namespace InkMatchTool
{

/// Side of one matrix cell, in pixels.
inline constexpr int kConfusionCellPixels = 52;

/// The picture: one row per written digit that has samples, one column per recognised
/// digit plus "REJ" (rejected), "NONE" (no match) and "OTHER" (only when used). A cell's
/// colour deepens with its share of the row: green on the diagonal, red elsewhere, grey
/// for rejected and no match; the count is written in every non-empty cell.
RgbImage DrawConfusion(const EvalStats& stats);

} // namespace InkMatchTool
