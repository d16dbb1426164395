#pragma once
/// A written symbol: the ordered strokes of one template or one drawing.

#include <string>

#include "recognition/core/Forward.h"
#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

class Glyph
{
public:
    Glyph() = default;
    explicit Glyph(StrokeArray strokeArray, std::string glyphName = {})
        : name(std::move(glyphName)), strokes(std::move(strokeArray)) {}
    virtual ~Glyph() = default;

    /// A new unnamed glyph holding a copy of the array (the same Stroke objects), normalised.
    /// Normalising moves and scales the caller's strokes in place. An empty array gives an
    /// empty glyph.
    static GlyphPtr CreateGlyph(const StrokeArray& strokes);
    /// CreateGlyph(strokes) then Resample(sampleDistance), measured in the normalised frame.
    static GlyphPtr CreateGlyph(const StrokeArray& strokes, float sampleDistance);

    int Length() const { return static_cast<int>(strokes.size()); }
    const StrokePtr& operator[](int index) const { return strokes[static_cast<std::size_t>(index)]; }
    StrokeArray::const_iterator begin() const { return strokes.begin(); }
    StrokeArray::const_iterator end() const { return strokes.end(); }

    /// Centres the glyph on the origin and scales it uniformly so its larger side is 1.
    /// A glyph without strokes, or of zero extent, is only centred. Absent strokes are skipped.
    void Normalize();
    /// Resamples every stroke; nothing happens below Stroke::minSampleDistance.
    void Resample(float sampleDistance);
    /// Debug drawing: DrawStroke for every stroke.
    void DrawGlyph(Vec2 position, Vec2 scale, const LineSink& sink) const;
    /// The glyph's name.
    std::string ToString() const { return name; }

    /// Same stroke count and every pair of strokes equal (names do not take part).
    bool operator==(const Glyph& other) const;
    bool operator!=(const Glyph& other) const { return !(*this == other); }
    /// Reference equality: the same object, or both present and equal; absent equals only absent.
    static bool Equals(const Glyph* a, const Glyph* b);
    static bool Equals(const GlyphPtr& a, const GlyphPtr& b) { return Equals(a.get(), b.get()); }
    /// The stroke count.
    int GetHashCode() const { return Length(); }

    std::string name;    ///< asset name of a template, or set by the caller
    StrokeArray strokes; ///< strokes in writing order
};

} // namespace Scrivio::InkMatch

template <>
struct std::hash<Scrivio::InkMatch::Glyph>
{
    std::size_t operator()(const Scrivio::InkMatch::Glyph& g) const noexcept
    {
        return static_cast<std::size_t>(g.GetHashCode());
    }
};
