#pragma once
/// Feeds a UNIPEN sample through a drawing field's own path: the sample is
/// placed in a square virtual field and every stroke is replayed as
/// begin-drag, drag and end-drag events, exactly as a field receives a finger.

#include "recognition/core/GlyphDrawCore.h"
#include "tools/inkmatch/Unipen.h"

namespace InkMatchTool
{

/// Side of the virtual square field the samples are drawn on, in screen pixels.
inline constexpr float kVirtualFieldPixels = 400.0f;

/// Screen position of a tablet point relative to the virtual field's centre: the sample's
/// bounding box is centred in the field and scaled uniformly so its larger side spans the
/// field's glyph square (normalizedGlyphSize × the field side). Tablet y grows upward like
/// the field frame's, so no axis is flipped. A sample of zero extent sits at the centre.
struct SamplePlacement
{
    Scrivio::InkMatch::Vec2 centre;
    float pixelsPerUnit = 1.0f;

    static SamplePlacement For(const UnipenSample& sample, float normalizedGlyphSize);
    Scrivio::InkMatch::Vec2 ToField(TabletPoint p) const;
};

/// Replays every stroke of the sample into the field: BeginDrag at its first point, one
/// Drag per further point, EndDrag at its last point. Leaves the strokes pending for Cast().
void FeedSample(Scrivio::InkMatch::GlyphDrawCore& field, const UnipenSample& sample);

} // namespace InkMatchTool
