#include "tools/inkmatch/Options.h"

#include <charconv>
#include <cstdio>
#include <cmath>

#include "recognition/core/LegendreMatchingMethod.h"
#include "recognition/core/MarginMatchingMethod.h"
#include "recognition/core/LegendreSeries.h"
#include "recognition/core/LegendreSobolevSeries.h"
#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"
#include "recognition/core/SqrDistanceDTWMatchingMethod.h"
#include "recognition/core/SqrDistanceMatchingMethod.h"
#include "recognition/core/SqrMemoryMatchingMethod.h"

namespace InkMatchTool
{

using namespace Scrivio::InkMatch;

ParsedArgs ParsedArgs::Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
                             const std::set<std::string>& flags, const std::string& command)
{
    ParsedArgs out;
    auto fail = [&](const std::string& what) {
        if (!out.error)
            out.error = ToolError{"inkmatch " + command + ": " + what + " (see inkmatch " + command + " --help)"};
    };
    bool onlyPositional = false;
    for (size_t i = 0; i < args.size() && !out.error; ++i)
    {
        const std::string& arg = args[i];
        if (onlyPositional || arg.size() < 2 || arg.compare(0, 2, "--") != 0)
        {
            out.positional.push_back(arg);
            continue;
        }
        if (arg == "--")
        {
            onlyPositional = true;
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        if (size_t eq = name.find('='); eq != std::string::npos)
        {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (out._values.count(name))
        {
            fail("option --" + name + " is given twice");
        }
        else if (valued.count(name))
        {
            if (inlineValue)
                out._values[name] = *inlineValue;
            else if (i + 1 < args.size())
                out._values[name] = args[++i];
            else
                fail("option --" + name + " needs a value");
        }
        else if (flags.count(name))
        {
            if (inlineValue)
                fail("option --" + name + " takes no value");
            else
                out._values[name] = "";
        }
        else
        {
            fail("unknown option --" + name);
        }
    }
    return out;
}

std::optional<std::string> ParsedArgs::Value(const std::string& name) const
{
    auto it = _values.find(name);
    if (it == _values.end())
        return std::nullopt;
    return it->second;
}

std::optional<float> ParseFloatOption(const std::string& name, const std::string& text, float minValue, float maxValue,
                                      std::optional<ToolError>& error)
{
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value) ||
        value < minValue || value > maxValue)
    {
        char range[96];
        if (maxValue >= kOpenEndedFloat)
            std::snprintf(range, sizeof range, "a number of at least %g", static_cast<double>(minValue));
        else
            std::snprintf(range, sizeof range, "a number from %g to %g", static_cast<double>(minValue),
                          static_cast<double>(maxValue));
        error = ToolError{"inkmatch: option --" + name + ": '" + text + "' is not " + range};
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParseIntOption(const std::string& name, const std::string& text, int minValue, int maxValue,
                                  std::optional<ToolError>& error)
{
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < minValue || value > maxValue)
    {
        error = ToolError{"inkmatch: option --" + name + ": '" + text + "' is not a whole number from " +
                          std::to_string(minValue) + " to " + std::to_string(maxValue)};
        return std::nullopt;
    }
    return value;
}

const std::vector<MethodChoice>& MethodChoices()
{
    static const std::vector<MethodChoice> choices = {
        {"sqr-distance", Matching_Method::SqrDistanceMatchingMethod, Series_Generator::None},
        {"sqr-memory", Matching_Method::SqrMemoryMatchingMethod, Series_Generator::None},
        {"dtw", Matching_Method::SqrDistanceDTWMatchingMethod, Series_Generator::None},
        {"dtw-memory", Matching_Method::SqrDTWMatchingMemoryCostMethod, Series_Generator::None},
        {"legendre", Matching_Method::LegendreMatchingMethod, Series_Generator::LegendreSeries},
        {"legendre-sobolev", Matching_Method::LegendreMatchingMethod, Series_Generator::LegendreSobolevSeries},
        {"sqr-margin", Matching_Method::SqrDistanceMarginMatchingMethod, Series_Generator::None},
        {"dtw-margin", Matching_Method::SqrDistanceDTWMarginMatchingMethod, Series_Generator::None},
    };
    return choices;
}

std::optional<MethodChoice> FindMethod(const std::string& name)
{
    for (const MethodChoice& c : MethodChoices())
        if (c.name == name)
            return c;
    return std::nullopt;
}

std::string MethodNameList()
{
    std::string out;
    for (const MethodChoice& c : MethodChoices())
        out += (out.empty() ? "" : ", ") + c.name;
    return out;
}

std::unique_ptr<MatchingMethod> MakeMethod(const MethodChoice& choice, float alpha, float mu)
{
    constexpr float kPointThreshold = GlyphDrawCore::kPointMethodThreshold;
    switch (choice.method)
    {
    case Matching_Method::SqrDistanceDTWMatchingMethod:
        return std::make_unique<SqrDistanceDTWMatchingMethod>(kPointThreshold);
    case Matching_Method::SqrDTWMatchingMemoryCostMethod:
        return std::make_unique<SqrDTWMatchingMemoryCostMethod>(alpha, kPointThreshold);
    case Matching_Method::SqrDistanceMatchingMethod:
        return std::make_unique<SqrDistanceMatchingMethod>(kPointThreshold);
    case Matching_Method::SqrMemoryMatchingMethod:
        return std::make_unique<SqrMemoryMatchingMethod>(alpha, kPointThreshold);
    case Matching_Method::SqrDistanceMarginMatchingMethod:
        return std::make_unique<MarginMatchingMethod>(std::make_unique<SqrDistanceMatchingMethod>(kPointThreshold),
                                                      GlyphDrawCore::kDefaultMargin, kPointThreshold);
    case Matching_Method::SqrDistanceDTWMarginMatchingMethod:
        return std::make_unique<MarginMatchingMethod>(std::make_unique<SqrDistanceDTWMatchingMethod>(kPointThreshold),
                                                      GlyphDrawCore::kDefaultMargin, kPointThreshold);
    case Matching_Method::LegendreMatchingMethod:
        if (choice.generator == Series_Generator::LegendreSobolevSeries)
            return std::make_unique<LegendreMatchingMethod>(
                std::make_shared<LegendreSobolevSeries>(GlyphDrawCore::kLegendreDegree, mu),
                GlyphDrawCore::kLegendreThreshold);
        return std::make_unique<LegendreMatchingMethod>(
            std::make_shared<LegendreSeries>(GlyphDrawCore::kLegendreDegree), GlyphDrawCore::kLegendreThreshold);
    default:
        return nullptr;
    }
}

} // namespace InkMatchTool
