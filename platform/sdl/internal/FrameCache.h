#pragma once
// Decides, frame by frame, which batches of the frame's first draw list come
// from a cached picture of the frame instead of being drawn again.
//
// The cached picture is the frame's clear colour with a chosen set of batches
// drawn on it in order. A batch is known by a hash of everything that decides
// its pixels (texture, clip, the vertices of its triangles), so any change of
// a picture, its place, colour, tint or clip makes it a different batch, and
// no flag has to be set by whoever changed it. (A texture never changes its
// pixels under one id: the device only makes new ones.) The picture stands for those
// batches as long as every one of them is still in the frame, in the same
// order, and none of them lies over a batch drawn live before it: then drawing
// the picture and the remaining batches on top gives the same pixels as
// drawing everything in order (batches that do not overlap may swap order).
//
// A batch joins the picture once it has stayed the same for kStableFrames
// frames, so what moves every frame (a swimming pet, a stroke being written)
// is drawn live and never forces a redraw of the picture.

#include "platform/device/DrawList.h"
#include "platform/device/GraphicsDevice.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

/// What the cache needs to know of one batch.
struct BatchFacts
{
    std::uint64_t hash = 0;
    /// The window pixels the batch may touch (clipped); empty when none.
    PixelRect bounds;
};

/// The hash of a batch of `list` (texture, clip and the vertices of its triangles).
std::uint64_t HashBatch(const DrawList& list, const DrawBatch& batch);
/// The window pixels a batch of `list` may touch in a window of `size`, y up:
/// its triangles' bounds grown by a pixel for filtering, within the clip.
PixelRect BatchBounds(const DrawList& list, const DrawBatch& batch, WindowSize size);

class FrameCache
{
public:
    /// Frames a batch must stay the same before it is drawn into the picture.
    static constexpr int kStableFrames = 2;
    /// A picture that is still good is redrawn with more batches when batches
    /// unchanged for this many frames would add this share of the window to it.
    static constexpr int kSettledFrames = 20;
    static constexpr double kWorthRedrawShare = 0.25;
    /// A picture is only made when its batches cover this share of the window
    /// (a copy of the picture costs about one fill of the window).
    static constexpr double kWorthShare = 0.5;

    struct Plan
    {
        /// Draw the picture (made first when `redraw`), then the batches not in it.
        bool usePicture = false;
        /// Draw the picture anew: the clear colour and the batches marked `inPicture`.
        bool redraw = false;
        /// Per batch of the frame: drawn as part of the picture.
        std::vector<bool> inPicture;
    };

    /// Plans a frame of `batches` (in draw order) over `clear` in a window of `size`.
    Plan PlanFrame(std::span<const BatchFacts> batches, WindowSize size, Color32 clear);
    /// Forgets the picture (its texture was lost); the next plan starts afresh.
    void Invalidate();

    bool hasPicture() const { return _valid; }
    /// Number of times a picture was drawn (statistics and tests).
    int redrawCount() const { return _redraws; }

private:
    /// Marks the batches that may go into a picture: unchanged for `minAge`
    /// frames and not over a batch drawn live before. Returns the area they cover.
    double Choose(std::span<const BatchFacts> batches, const std::vector<int>& ages, int minAge,
        std::vector<bool>& chosen) const;
    /// True when the picture stands for its batches in this frame; marks them.
    bool Matches(std::span<const BatchFacts> batches, std::vector<bool>& inPicture) const;

    bool _valid = false;
    WindowSize _size;
    Color32 _clear;
    std::vector<std::uint64_t> _picture; // hashes of the batches in the picture, in order
    double _pictureArea = 0.0;
    std::unordered_map<std::uint64_t, int> _ages; // frames each batch of the last frame stayed the same
    int _redraws = 0;
};
