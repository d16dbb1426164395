#pragma once
/// Configures a drawing field for `match` and `eval` from the command line:
/// --set/--method/--alpha/--sobolev-mu/--threshold, or --game-defaults.

#include <optional>
#include <string>

#include "recognition/core/GlyphDrawCore.h"
#include "tools/inkmatch/Options.h"

namespace InkMatchTool
{

/// Options every casting command accepts (with a value, then without).
extern const std::set<std::string> kFieldValueOptions;
extern const std::set<std::string> kFieldFlagOptions;

/// The game's digit-field settings, relative to the executable's folder.
inline constexpr const char* kGameDefaultsRelativePath = "content/recognition/digit-field.json";

/// Help text lines describing the field options.
std::string FieldOptionsHelp();

/// What the field was set up with, for the report.
struct FieldDescription
{
    std::string setPath;
    int templates = 0;
    std::string methodName;
    float threshold = 0.0f;
};

/// Fills the field's authored values from the arguments, loads the set and calls Start().
/// Returns the error line on bad usage or a bad file.
std::optional<ToolError> ConfigureField(const ParsedArgs& args, Scrivio::InkMatch::GlyphDrawCore& field,
                                        FieldDescription& description);

} // namespace InkMatchTool
