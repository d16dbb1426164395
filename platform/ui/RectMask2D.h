#pragma once
/// RectMask2D: clips the drawing and the pointer hits of every graphic below
/// it to its rectangle (the axis-aligned window-pixel bounds of its corners,
/// so a rotated mask clips to its bounding box). Masks nest: a graphic
/// under two masks shows only where both overlap.

#include "platform/engine/Component.h"
#include "platform/device/DrawList.h"

class RectMask2D : public ComponentOf<RectMask2D>
{
public:
    /// The clip rectangle in window pixels (whole pixels covering the rectangle).
    PixelRect ClipRect() const;
};
