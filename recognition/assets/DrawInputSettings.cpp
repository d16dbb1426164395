/*
 * Turns a JSON settings file into a DrawInputSettings, and passes such a record on to a drawing
 * field or to the glyph set loader. LoadDrawInputSettings looks up each key of the file in a table
 * of small readers, and each reader checks one value and stores it in the record. The readers
 * report trouble as text, where an empty string means success; the loader puts the file label and
 * the key in front of it and stops at the first problem. The glyph set stays the path text from
 * the file, which GlyphSetPath and LoadGlyphSetAsset resolve later against baseDirectory, so those
 * two fields belong together.
 */
#include "recognition/assets/DrawInputSettings.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "recognition/assets/GlyphAssets.h"
#include "recognition/assets/internal/JsonFile.h"

namespace Scrivio::InkMatch
{

using nlohmann::json;

namespace
{

// A settings file may give the name or the number, so "LegendreMatchingMethod" and 4 select the
// same method. The numbers must agree with Matching_Method, to which the loader casts them, and
// with the range -1 to 6 that it passes to ReadEnum.
const std::map<std::string, int>& MethodNames()
{
    static const std::map<std::string, int> names = {
        {"None", -1},
        {"SqrDistanceDTWMatchingMethod", 0},
        {"SqrDTWMatchingMemoryCostMethod", 1},
        {"SqrDistanceMatchingMethod", 2},
        {"SqrMemoryMatchingMethod", 3},
        {"LegendreMatchingMethod", 4},
        {"SqrDistanceMarginMatchingMethod", 5},
        {"SqrDistanceDTWMarginMatchingMethod", 6},
    };
    return names;
}

// An entry numbered 2 added here would be accepted by name at once, but by number only after the
// loader's upper limit of 1 is raised, because names skip the range check in ReadEnum.
const std::map<std::string, int>& GeneratorNames()
{
    static const std::map<std::string, int> names = {
        {"None", -1},
        {"LegendreSeries", 0},
        {"LegendreSobolevSeries", 1},
    };
    return names;
}

/// An enumeration given as its number or its name; empty on success, else what is wrong.
std::string ReadEnum(const json& value, const std::map<std::string, int>& names, int lowest, int highest, int& out)
{
    if (value.is_string())
    {
        const auto found = names.find(value.get<std::string>());
        if (found == names.end())
            return "'" + value.get<std::string>() + "' is not one of its names";
        out = found->second;
        return {};
    }
    // A number written with a decimal point, such as 2.0, is parsed as floating point and is
    // refused here even though it is whole.
    if (!value.is_number_integer())
        return "is " + internal::Describe(value) + ", not an integer or a name";
    // Non-negative JSON integers come back unsigned; anything beyond `highest` is out of range.
    const long long wide = value.is_number_unsigned()
                               ? (value.get<unsigned long long>() > static_cast<unsigned long long>(highest)
                                      ? static_cast<long long>(highest) + 1
                                      : static_cast<long long>(value.get<unsigned long long>()))
                               : value.get<long long>();
    // With limits -1 and 6, the value -1 is read as signed and passes, while 4294967296 has become
    // 7 above and fails here instead of wrapping to 0 in the cast to int.
    if (wide < lowest || wide > highest)
        return "must lie between " + std::to_string(lowest) + " and " + std::to_string(highest);
    out = static_cast<int>(wide);
    return {};
}

// Gives the shortest text that reads back as the same double, so a limit shows as "1" and not
// "1.000000". The buffer has room for any double in this form; to_chars writes no terminator, so
// result.ptr marks the end.
std::string NumberText(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

/// A finite number at least `lowest` (and at most `highest`); empty on success.
std::string ReadFloat(const json& value, double lowest, double highest, bool lowestIncluded, float& out)
{
    if (!value.is_number())
        return "is " + internal::Describe(value) + ", not a number";
    const double d = value.get<double>();
    // An alpha of 1.5 fails with "must be at least 0 and at most 1"; a normalizedGlyphSize of 0
    // fails with "must be above 0", because its lower limit is excluded.
    if (!std::isfinite(d) || d > highest || d < lowest || (!lowestIncluded && d == lowest))
    {
        return "must be " + std::string(lowestIncluded ? "at least " : "above ") + NumberText(lowest) +
               (std::isfinite(highest) ? " and at most " + NumberText(highest) : std::string());
    }
    out = static_cast<float>(d);
    return {};
}

std::string ReadBool(const json& value, bool& out)
{
    if (!value.is_boolean())
        return "is " + internal::Describe(value) + ", not true or false";
    out = value.get<bool>();
    return {};
}

} // namespace

// A path that cannot be resolved also gives an empty path, so callers who need the reason should
// use LoadGlyphSetAsset.
std::filesystem::path DrawInputSettings::GlyphSetPath() const
{
    if (glyphSet.empty())
        return {};
    Expected<std::filesystem::path> resolved = internal::ResolveAssetPath(glyphSet, baseDirectory);
    return resolved ? resolved.Value() : std::filesystem::path();
}

Expected<std::shared_ptr<GlyphSet>> DrawInputSettings::LoadGlyphSetAsset() const
{
    using Result = Expected<std::shared_ptr<GlyphSet>>;
    if (glyphSet.empty())
        return Result::Failure("settings: no \"glyphSet\" is given");
    Expected<std::filesystem::path> resolved = internal::ResolveAssetPath(glyphSet, baseDirectory);
    if (!resolved)
        return Result::Failure("settings: \"glyphSet\": " + resolved.Error());
    return LoadGlyphSet(resolved.Value());
}

// The copies come before the SetMethod call because the method is built from the field's values. A
// field without a current method just receives the values.
void DrawInputSettings::ApplyTo(GlyphDrawCore& field) const
{
    field.normalizedGlyphSize = normalizedGlyphSize;
    field.sampleDistance = sampleDistance;
    field.castOnTap = castOnTap;
    field.overrideThreshold = overrideThreshold;
    field.threshold = threshold;
    field.generator = generator;
    field.alpha = alpha;
    field.sf = sf;
    field.margin = margin;
    field.readReversed = readReversed;
    field.matchingMethod = matchingMethod;
    // A method built from the old values would keep them (alpha, generator, threshold).
    if (field.CurrentMethod())
        field.SetMethod(matchingMethod);
}

Expected<DrawInputSettings> LoadDrawInputSettings(const std::filesystem::path& path)
{
    using Result = Expected<DrawInputSettings>;
    const std::string label = internal::FileLabel(path);
    Expected<json> parsed = internal::ReadJsonFile(path);
    if (!parsed)
        return Result::Failure(parsed.Error());
    const json& root = parsed.Value();
    if (!root.is_object())
        return Result::Failure(label + ": the file holds " + internal::Describe(root) + ", not a settings object");

    DrawInputSettings settings;
    settings.baseDirectory = path.parent_path();
    // As an upper limit, infinity means none: no finite value exceeds it, and ReadFloat then
    // leaves the "at most" part out of its message.
    const double inf = INFINITY;
    using Reader = std::function<std::string(const json&)>;
    // The lambdas hold references to settings and inf, so this table must not outlive the call.
    // baseDirectory has to be set before they run, since the glyphSet reader resolves against it.
    const std::map<std::string, Reader> readers = {
        {"glyphSet",
         [&](const json& v) -> std::string {
             if (!v.is_string())
                 return "is " + internal::Describe(v) + ", not a path";
             // Resolving here makes a bad path fail the load itself; the result is then dropped
             // and the text is stored as written.
             Expected<std::filesystem::path> resolved =
                 internal::ResolveAssetPath(v.get<std::string>(), settings.baseDirectory);
             if (!resolved)
                 return resolved.Error();
             settings.glyphSet = v.get<std::string>();
             return {};
         }},
        {"matchingMethod",
         [&](const json& v) {
             // On a problem value stays -1 and is still stored, which has no effect because the
             // loader then returns the failure and drops settings.
             int value = -1;
             std::string problem = ReadEnum(v, MethodNames(), -1, 6, value);
             settings.matchingMethod = static_cast<Matching_Method>(value);
             return problem;
         }},
        {"generator",
         [&](const json& v) {
             int value = -1;
             std::string problem = ReadEnum(v, GeneratorNames(), -1, 1, value);
             settings.generator = static_cast<Series_Generator>(value);
             return problem;
         }},
        {"alpha", [&](const json& v) { return ReadFloat(v, 0.0, 1.0, true, settings.alpha); }},
        {"sf", [&](const json& v) { return ReadFloat(v, 0.0, inf, true, settings.sf); }},
        {"margin", [&](const json& v) { return ReadFloat(v, 0.0, inf, true, settings.margin); }},
        {"readReversed", [&](const json& v) { return ReadBool(v, settings.readReversed); }},
        {"overrideThreshold", [&](const json& v) { return ReadBool(v, settings.overrideThreshold); }},
        {"threshold", [&](const json& v) { return ReadFloat(v, 0.0, inf, true, settings.threshold); }},
        {"sampleDistance", [&](const json& v) { return ReadFloat(v, 0.0, inf, true, settings.sampleDistance); }},
        {"normalizedGlyphSize",
         [&](const json& v) { return ReadFloat(v, 0.0, inf, false, settings.normalizedGlyphSize); }},
        {"castOnTap", [&](const json& v) { return ReadBool(v, settings.castOnTap); }},
    };
    // nlohmann's default object keeps its keys sorted, so with several bad keys the alphabetically
    // first one is reported, not the first in the file.
    for (const auto& [key, value] : root.items())
    {
        const auto reader = readers.find(key);
        if (reader == readers.end())
            return Result::Failure(label + ": unknown key '" + key + "'");
        if (std::string problem = reader->second(value); !problem.empty())
            return Result::Failure(label + ": \"" + key + "\" " + problem);
    }
    return Result(std::move(settings));
}

} // namespace Scrivio::InkMatch
