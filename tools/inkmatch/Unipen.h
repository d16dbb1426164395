#pragma once
/// Reader for labelled handwriting in UNIPEN text form: `.SEGMENT` starts a
/// sample, `.COMMENT <label> <writer> <index>` names its writer, every
/// `.PEN_DOWN` … `.PEN_UP` block is one stroke of "x y" lines (tablet units,
/// y grows upward).

#include <string>
#include <vector>

#include "platform/storage/Expected.h"

namespace InkMatchTool
{

/// One tablet point, in the tablet's own units.
struct TabletPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

/// One labelled sample: its label text, the writer named by its comment
/// ("unknown" when there is none), the line of its `.SEGMENT` and its strokes.
struct UnipenSample
{
    std::string label;
    std::string writer = "unknown";
    int line = 0;
    std::vector<std::vector<TabletPoint>> strokes;
};

/// The result of reading a file: the samples, or a one-line message naming
/// the file, the line and what is wrong.
using UnipenReadResult = Expected<std::vector<UnipenSample>>;

/// Largest file the reader accepts, in bytes; larger input is refused.
inline constexpr long long kMaxUnipenBytes = 512ll * 1024 * 1024;
/// Largest tablet coordinate magnitude accepted (real tablets report a few thousand).
inline constexpr float kMaxTabletCoordinate = 1.0e6f;

/// Parses UNIPEN text; `fileName` is only used in messages. Never throws.
UnipenReadResult ParseUnipen(const std::string& text, const std::string& fileName);

/// Reads and parses a UNIPEN file. Never throws.
UnipenReadResult ReadUnipenFile(const std::string& path);

} // namespace InkMatchTool
