#pragma once
/// Reading and writing glyph and glyph-set assets in JSON (format: docs/recognition-assets.md).
/// Nothing here throws or crashes on bad input: every failure is a one-line message that names
/// the file and what is wrong.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/storage/Expected.h"
#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphSet.h"

namespace Scrivio::InkMatch
{

/// Largest asset file read, in bytes (authored sets are a few hundred kilobytes).
constexpr std::uintmax_t kMaxAssetFileBytes = 32u * 1024u * 1024u;

/// All glyphs of a glyph file (one glyph object or {"glyphs": [...]}), in file order.
Expected<GlyphArray> LoadGlyphs(const std::filesystem::path& path);
/// The one glyph of a glyph file; an error when the file holds another number of glyphs.
Expected<GlyphPtr> LoadGlyph(const std::filesystem::path& path);
/// A glyph set: the glyphs of its glyphFiles (relative to the set file) and its inline
/// library, placed into its ordered slots by name (null = empty slot).
Expected<std::shared_ptr<GlyphSet>> LoadGlyphSet(const std::filesystem::path& path);

/// Writes the set. With embedGlyphs every glyph goes into the file's "library" (one
/// self-contained file); otherwise into "<stem>-glyphs.json" beside it, named in "glyphFiles".
/// Glyphs without a name or with a name another glyph already uses get a unique one. The file
/// is replaced only once it is completely written.
Status SaveGlyphSet(const std::filesystem::path& path, const GlyphSet& set, bool embedGlyphs = true);

} // namespace Scrivio::InkMatch
