#pragma once
/// Command-line parsing shared by the inkmatch commands: "--name value",
/// "--name=value" and bare flags, positional arguments, strict numbers.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "recognition/core/GlyphDrawCore.h"

namespace InkMatchTool
{

/// A usage or input problem: the one line the tool prints before exiting with status 2.
struct ToolError
{
    std::string message;
};

/// The parsed arguments of one command.
class ParsedArgs
{
public:
    /// Parses `args` (without the program and command names). `valued` lists the options
    /// that take a value, `flags` those that do not. Unknown options, a missing value, a
    /// repeated option or a value given to a flag are reported in `error`.
    static ParsedArgs Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
                            const std::set<std::string>& flags, const std::string& command);

    bool Has(const std::string& name) const { return _values.count(name) > 0; }
    std::optional<std::string> Value(const std::string& name) const;
    const std::vector<std::string>& Positional() const { return positional; }

    std::optional<ToolError> error;
    std::vector<std::string> positional;

private:
    std::map<std::string, std::string> _values;
};

/// Upper bounds from this value on are shown as "at least <min>" in messages.
inline constexpr float kOpenEndedFloat = 1.0e6f;

/// Parses a finite float in [minValue, maxValue]; an error names the option.
std::optional<float> ParseFloatOption(const std::string& name, const std::string& text, float minValue, float maxValue,
                                      std::optional<ToolError>& error);
/// Parses an integer in [minValue, maxValue]; an error names the option.
std::optional<int> ParseIntOption(const std::string& name, const std::string& text, int minValue, int maxValue,
                                  std::optional<ToolError>& error);

/// A matching method as the tool names it, with the field values that select it.
struct MethodChoice
{
    std::string name;
    Scrivio::InkMatch::Matching_Method method;
    Scrivio::InkMatch::Series_Generator generator;
};

/// The method names: sqr-distance, sqr-memory, dtw, dtw-memory, legendre, legendre-sobolev,
/// sqr-margin, dtw-margin.
const std::vector<MethodChoice>& MethodChoices();
/// The choice for a name, or nullopt for an unknown name.
std::optional<MethodChoice> FindMethod(const std::string& name);
/// "sqr-distance, sqr-memory, …" for help texts and messages.
std::string MethodNameList();
/// The method used when none is given.
inline constexpr const char* kDefaultMethodName = "dtw";

/// Builds a stand-alone method object with the field's defaults (thresholds 0.09 / 1.6,
/// Legendre degree 12); `alpha` and `mu` as a field would pass them.
std::unique_ptr<Scrivio::InkMatch::MatchingMethod> MakeMethod(const MethodChoice& choice, float alpha, float mu);

} // namespace InkMatchTool
