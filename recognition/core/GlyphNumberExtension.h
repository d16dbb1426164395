#pragma once
/// A template glyph that also stands for an integer (the digit value).

#include "recognition/core/Glyph.h"

namespace Scrivio::InkMatch
{

class GlyphNumberExtension : public Glyph
{
public:
    GlyphNumberExtension() = default;
    GlyphNumberExtension(StrokeArray strokeArray, std::string glyphName, int number)
        : Glyph(std::move(strokeArray), std::move(glyphName)), numberRepresentation(number) {}

    int numberRepresentation = 0; ///< the number this template stands for
};

} // namespace Scrivio::InkMatch
