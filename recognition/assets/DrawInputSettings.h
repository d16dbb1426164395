#pragma once
/// The values a drawing field uses, read from one JSON file so that the game and the
/// evaluation tool share them. JSON keys are the field names.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/Expected.h"
#include "recognition/core/GlyphDrawCore.h"

namespace Scrivio::InkMatch
{

struct DrawInputSettings
{
    std::string glyphSet; ///< glyph set file, relative to the settings file (empty = none)
    Matching_Method matchingMethod = Matching_Method::None;
    Series_Generator generator = Series_Generator::None;
    float alpha = 0.5f;
    float sf = 1.0f;
    float margin = GlyphDrawCore::kDefaultMargin;
    bool readReversed = false;
    bool overrideThreshold = false;
    float threshold = GlyphDrawCore::kPointMethodThreshold;
    float sampleDistance = 0.05f;
    float normalizedGlyphSize = 0.8f;
    bool castOnTap = true;

    /// Folder of the settings file; glyphSet is resolved against it.
    std::filesystem::path baseDirectory;

    /// The glyph set path resolved against baseDirectory (empty when glyphSet is empty).
    std::filesystem::path GlyphSetPath() const;
    /// Loads the glyph set named by glyphSet.
    Expected<std::shared_ptr<GlyphSet>> LoadGlyphSetAsset() const;
    /// Copies the values into the field (not the glyph set). A field whose method is already
    /// built rebuilds it with the new values.
    void ApplyTo(GlyphDrawCore& field) const;
};

/// Reads a settings file. Missing keys keep their defaults; an unknown key, a value of the
/// wrong type or out of range is an error naming the key.
Expected<DrawInputSettings> LoadDrawInputSettings(const std::filesystem::path& path);

} // namespace Scrivio::InkMatch
