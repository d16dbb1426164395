#pragma once
/// Reader for one drawing in a field's frame: {"strokes": [[[x, y], ...], ...]}.

#include <string>

#include "platform/storage/Expected.h"
#include "recognition/core/Forward.h"

namespace InkMatchTool
{

/// Largest ink file accepted, in bytes.
inline constexpr long long kMaxInkBytes = 64ll * 1024 * 1024;

/// The strokes of a drawing, or a one-line message naming the file.
using InkReadResult = Expected<Scrivio::InkMatch::StrokeArray>;

/// Parses ink JSON text; `fileName` is only used in messages. A drawing without strokes,
/// an empty stroke and a point that is not two finite numbers are errors. Never throws.
InkReadResult ParseInk(const std::string& text, const std::string& fileName);

/// Reads and parses an ink file. Never throws.
InkReadResult ReadInkFile(const std::string& path);

/// Reads a whole file of at most `maxBytes`; on failure returns false with a one-line
/// message naming the path.
bool ReadWholeFile(const std::string& path, long long maxBytes, std::string& text, std::string& error);

} // namespace InkMatchTool
