#pragma once
/// The brushes the child can draw with, read from content/ink/brushes.json: each one a stroke
/// material (the name keys its saved unlock flag) with the title shown on its button. The
/// first brush is free. A broken or missing list logs one line and falls back to the plain ink
/// brush alone, so drawing always works.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Material.h"

struct BrushInfo
{
    /// The material's name: also the key of its unlock flag in the settings store.
    std::string name;
    /// Shown under the brush's button.
    std::string title;
    /// The content picture of the texture ("ink/brushes/rainbow").
    std::string picture;
};

namespace BrushList
{
/// The content resource of the list.
inline constexpr std::string_view kResource = "ink/brushes";
/// The brush used when the list cannot be read.
inline constexpr std::string_view kFallbackName = "Brush_Ink";

/// Parses a list document; `source` names it in messages. A repeated name keeps its first entry
/// and logs one warning per repeat; entries without a name or picture are skipped with a
/// warning. Never empty: an unreadable document gives the fallback brush alone (one error).
std::vector<BrushInfo> Parse(std::string_view text, std::string_view source);
/// Parse of the content list (the fallback when it is missing).
std::vector<BrushInfo> Load();
/// The material of each brush, in order, with its texture rasterised when a graphics device
/// exists (without one, or without its picture, the material draws plain ribbons).
std::vector<Material> LoadMaterials(const std::vector<BrushInfo>& brushes);
} // namespace BrushList
