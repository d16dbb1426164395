#pragma once
/// An ordered list of template slots; a slot may be empty (nullptr).

#include <string>

#include "recognition/core/Forward.h"

namespace Scrivio::InkMatch
{

class GlyphSet
{
public:
    GlyphSet() = default;
    explicit GlyphSet(GlyphArray slots, std::string setName = {})
        : name(std::move(setName)), glyphs(std::move(slots)) {}

    /// Number of slots.
    int Length() const { return static_cast<int>(glyphs.size()); }
    /// The glyph in a slot (nullptr for an empty slot).
    const GlyphPtr& operator[](int index) const { return glyphs[static_cast<std::size_t>(index)]; }
    GlyphArray::const_iterator begin() const { return glyphs.begin(); }
    GlyphArray::const_iterator end() const { return glyphs.end(); }

    /// A new copy of the slot array at every read.
    GlyphArray Glyphs() const { return glyphs; }
    /// Stores the given array.
    void SetGlyphs(GlyphArray slots) { glyphs = std::move(slots); }

    /// The set as a fresh template array (a distinct array object at every call);
    /// nullptr for an absent set.
    static GlyphArrayPtr ToArray(const GlyphSet* set)
    {
        return set ? std::make_shared<const GlyphArray>(set->Glyphs()) : nullptr;
    }

    std::string name; ///< asset name of the set

private:
    GlyphArray glyphs;
};

} // namespace Scrivio::InkMatch
