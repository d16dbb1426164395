#pragma once
// SDL's software renderer draws two triangles that form an axis-aligned,
// evenly coloured rectangle as one fast copy, but only when they come as
// (top-left, top-right, bottom-right, top-left, bottom-right, bottom-left) on
// screen. In any other order or with the other diagonal it rasterises the
// triangles one by one, about 7 times slower and with nearest-sampling seams
// along the diagonal.

#include "platform/device/DrawList.h"

#include <vector>

/// Rewrites the six indices `t` (two triangles into `vertices`, y up) into
/// that order when they form such a rectangle with texture coordinates that
/// follow its axes, where either diagonal draws the same pixels. Returns
/// false and leaves `t` alone otherwise (gradients, turned pictures, other
/// shapes).
bool CanonicalizeQuad(const std::vector<DrawVertex>& vertices, int* t);
