#pragma once
/// Forward declarations and the reference types shared across the library.
/// Strokes and glyphs have reference semantics: one object may be held by several
/// glyphs, inputs and displays at once; "absent" is nullptr.

#include <functional>
#include <memory>
#include <vector>

#include "recognition/core/Vec2.h"

namespace Scrivio::InkMatch
{

class Stroke;
class Glyph;
class GlyphNumberExtension;
class GlyphSet;
class GlyphMatch;
class MatchingMethod;

using StrokePtr = std::shared_ptr<Stroke>;
using GlyphPtr = std::shared_ptr<Glyph>;
using GlyphMatchPtr = std::shared_ptr<GlyphMatch>;
using StrokeArray = std::vector<StrokePtr>;
using GlyphArray = std::vector<GlyphPtr>;
/// A template array as matchers see it. The Legendre method caches per array object,
/// so the same pointer means "the same array".
using GlyphArrayPtr = std::shared_ptr<const GlyphArray>;

/// Receives one debug line segment (from, to) of DrawStroke/DrawGlyph.
using LineSink = std::function<void(Vec2, Vec2)>;

} // namespace Scrivio::InkMatch
