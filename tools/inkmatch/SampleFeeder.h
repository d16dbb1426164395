#pragma once
/// Feeds a UNIPEN sample through a drawing field's own path: the sample is
/// placed in a square virtual field and every stroke is replayed as
/// begin-drag, drag and end-drag events, exactly as a field receives a finger.

#include <optional>
#include <string>

#include "recognition/core/GlyphDrawCore.h"
#include "tools/inkmatch/Unipen.h"

namespace InkMatchTool
{

/// Largest drawing the tool casts: raw points of one drawing or sample, and its total
/// stroke length in glyph units (a written digit measures 2 to 5). Matching costs grow with
/// the product of source and template points, so a larger drawing could exhaust memory.
inline constexpr int kMaxDrawingPoints = 100000;
inline constexpr float kMaxDrawingLength = 1000.0f;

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

/// Total stroke length of the sample once it is placed in the field, in glyph units.
float FieldLength(const UnipenSample& sample);

/// nullopt when the sample is small enough to draw; otherwise the error line naming the
/// file and the sample's line.
std::optional<std::string> CheckSampleSize(const UnipenSample& sample, const std::string& fileName);

/// The first sample that is too large to draw, as an error line, or nullopt.
std::optional<std::string> CheckSampleSizes(const std::vector<UnipenSample>& samples, const std::string& fileName);

/// Replays every stroke of the sample into the field: BeginDrag at its first point, one
/// Drag per further point, EndDrag at its last point. Leaves the strokes pending for Cast().
void FeedSample(Scrivio::InkMatch::GlyphDrawCore& field, const UnipenSample& sample);

} // namespace InkMatchTool
