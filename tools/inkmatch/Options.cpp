/*
 * Turns a command's raw arguments into named values and positional words, checks number options,
 * and builds matchers from method names. Parse lets CLI11 collect the known options, then sorts
 * the words CLI11 did not recognise. Problems travel as ToolError values: Parse puts one in its
 * result, while the number parsers fill the caller's error and return nullopt. Name lookup and the
 * printed name list read the same table, so a new row reaches both, and the row that is found
 * tells MakeMethod what to build.
 */
#include "tools/inkmatch/Options.h"

#include <CLI/CLI.hpp>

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

// Works in two passes: CLI11 fills _values through callbacks, then the leftover words become
// positional arguments or errors. After a failure the result may be partly filled, so check error
// before using the rest.
ParsedArgs ParsedArgs::Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
                             const std::set<std::string>& flags, const std::string& command)
{
    ParsedArgs out;
    // Keeps only the first problem, since later calls leave a set error alone. The callbacks write
    // to out by reference, so they must not outlive this call.
    auto fail = [&out, command](const std::string& what) {
        if (!out.error)
            out.error = ToolError{"inkmatch " + command + ": " + what + " (see inkmatch " + command + " --help)"};
    };
    CLI::App app;
    app.set_help_flag(); // each command prints its own help text
    app.allow_extras(); // positional arguments and unknown options are sorted out below
    // Stores one value of an option; every option may be given once.
    const auto store = [&out, fail](const std::string& name, const std::string& value) {
        if (out._values.count(name))
            fail("option --" + name + " is given twice");
        else
            out._values[name] = value;
    };
    // TakeAll passes every occurrence to the callback, which is how store sees a second --name and
    // can report it. A policy that kept one value would hide the repeat.
    for (const std::string& name : valued)
        app.add_option("--" + name)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->each(
            [store, name](const std::string& value) { store(name, value); });
    for (const std::string& name : flags)
        app.add_flag("--" + name)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->each(
            [store, fail, name](const std::string& value) {
                // CLI11 reports a bare flag as the text "true", so --name=true passes too, while
                // --name=false is refused. A flag is stored with an empty value: Has finds it, and
                // Value gives an empty string instead of nullopt.
                if (value == "true")
                    store(name, "");
                else
                    fail("option --" + name + " takes no value");
            });

    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 reads from the back
    try
    {
        // ArgumentMismatch derives from ParseError, so its handler must stay the first of the two.
        // In the other order the general handler would catch it and print CLI11's own wording.
        app.parse(reversed);
    }
    catch (const CLI::ArgumentMismatch& e)
    {
        // The last option lacks its value: "--out: 1 required TEXT missing".
        const std::string what = e.what();
        fail("option " + what.substr(0, what.find(':')) + " needs a value");
        return out;
    }
    catch (const CLI::ParseError& e)
    {
        fail(e.what());
        return out;
    }
    // After a lone "--" every word is positional, even one that starts with dashes: a, --, --b
    // gives a and --b. Before it, words with a single dash, such as -x, also count as positional.
    // For --foo=3 the error names just --foo.
    bool onlyPositional = false;
    for (const std::string& arg : app.remaining())
    {
        if (onlyPositional || arg.size() < 2 || arg.compare(0, 2, "--") != 0)
            out.positional.push_back(arg);
        else if (arg == "--")
            onlyPositional = true;
        else
            fail("unknown option " + arg.substr(0, arg.find('=')));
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

// Accepts the text only if the whole of it is one number in range. On success error is left
// untouched; on failure it is overwritten, even if it already held a message.
std::optional<float> ParseFloatOption(const std::string& name, const std::string& text, float minValue, float maxValue,
                                      std::optional<ToolError>& error)
{
    float value = 0.0f;
    // from_chars ignores the locale and skips no leading blanks. It stops at the first character
    // that doesn't fit, so "1.5x" parses as 1.5 but leaves ptr before the end and is refused. It
    // also reads "nan" and "inf"; NaN would pass both range comparisons, hence the isfinite test.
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
    // "3.5" stops at the dot and fails the end-of-text test. A number too big for int leaves value
    // at 0, which may lie inside the range, so ec has to be tested as well.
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
    // Built on first use and shared by reference afterwards. The two legendre rows have the same
    // method and differ only in generator, so both fields are needed to tell them apart. Row order
    // is the order in which MethodNameList prints the names.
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

// Compares whole names, case included, so "dtw" never picks "dtw-memory". The result is a copy of
// the row.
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

// alpha reaches only the two memory methods and mu only the Legendre-Sobolev series; the other
// choices ignore them. The caller owns the new object.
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
        // The margin matcher takes ownership of a plain matcher, and both are given the same point
        // threshold.
        return std::make_unique<MarginMatchingMethod>(std::make_unique<SqrDistanceMatchingMethod>(kPointThreshold),
                                                      GlyphDrawCore::kDefaultMargin, kPointThreshold);
    case Matching_Method::SqrDistanceDTWMarginMatchingMethod:
        return std::make_unique<MarginMatchingMethod>(std::make_unique<SqrDistanceDTWMatchingMethod>(kPointThreshold),
                                                      GlyphDrawCore::kDefaultMargin, kPointThreshold);
    case Matching_Method::LegendreMatchingMethod:
        // Any generator other than LegendreSobolevSeries, None included, gets the plain Legendre
        // series. Both use the Legendre threshold instead of the point threshold.
        if (choice.generator == Series_Generator::LegendreSobolevSeries)
            return std::make_unique<LegendreMatchingMethod>(
                std::make_shared<LegendreSobolevSeries>(GlyphDrawCore::kLegendreDegree, mu),
                GlyphDrawCore::kLegendreThreshold);
        return std::make_unique<LegendreMatchingMethod>(
            std::make_shared<LegendreSeries>(GlyphDrawCore::kLegendreDegree), GlyphDrawCore::kLegendreThreshold);
    default:
        // A method without a case above yields null, so a new row in the table also needs a case
        // here.
        return nullptr;
    }
}

} // namespace InkMatchTool
