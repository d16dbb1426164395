/*
 * Turns parsed command-line options into a started drawing field with a glyph set. ConfigureField
 * has two routes: with --game-defaults a settings file supplies the set and the field's values,
 * otherwise the options and their defaults do. The routes join again to apply the margin and
 * threshold overrides, start the field and fill in the description. Errors come back as a value,
 * and the field may be partly configured by then, so it should not be used after one.
 */
#include "tools/inkmatch/FieldSetup.h"

#include <filesystem>
#include <limits>

#include "recognition/assets/DrawInputSettings.h"
#include "recognition/assets/GlyphAssets.h"
#include "tools/inkmatch/Commands.h"

namespace InkMatchTool
{

using namespace Scrivio::InkMatch;

// Names are kept without the leading dashes, the form in which ConfigureField looks them up. A new
// option needs an entry here, a line in FieldOptionsHelp and its handling in ConfigureField.
const std::set<std::string> kFieldValueOptions = {"set", "method", "alpha", "sobolev-mu", "threshold", "margin"};
const std::set<std::string> kFieldFlagOptions = {"game-defaults"};

std::string FieldOptionsHelp()
{
    // The method list, default method and settings path are spliced in and follow their
    // definitions. The numeric defaults are typed out, so those for alpha and mu must be kept in
    // step with ConfigureField.
    return "  --set SET.json       glyph set to match against (required unless --game-defaults)\n"
           "  --method M           " + MethodNameList() + " (default " + kDefaultMethodName + ")\n"
           "  --margin M           lead over rival numbers of sqr-margin, >= 0 (default 0.1;\n"
           "                       overrides the settings' with --game-defaults)\n"
           "  --alpha A            memory factor of sqr-memory and dtw-memory, 0 to 1 (default 0.5)\n"
           "  --sobolev-mu MU      derivative weight of legendre-sobolev, >= 0 (default 1)\n"
           "  --threshold T        overrides the method's threshold (0.09; 1.6 for legendre*)\n"
           "  --game-defaults      use the game's digit-field settings and set\n"
           "                       (<exe dir>/" + std::string(kGameDefaultsRelativePath) + ") instead of\n"
           "                       --set/--method/--alpha/--sobolev-mu; --threshold still overrides\n";
}

std::optional<ToolError> ConfigureField(const ParsedArgs& args, GlyphDrawCore& field, FieldDescription& description)
{
    std::optional<ToolError> error;
    // Empty means the option was not given, so a threshold of 0 can still be told apart from no
    // threshold at all.
    std::optional<float> threshold;
    if (auto text = args.Value("threshold"))
        if (!(threshold = ParseFloatOption("threshold", *text, 0.0f, std::numeric_limits<float>::max(), error)))
            return error;

    std::optional<float> margin;
    if (auto text = args.Value("margin"))
        if (!(margin = ParseFloatOption("margin", *text, 0.0f, kOpenEndedFloat, error)))
            return error;

    std::shared_ptr<GlyphSet> set;
    if (args.Has("game-defaults"))
    {
        // The settings decide these four, so giving one is an error instead of being silently
        // ignored. --threshold and --margin stay allowed and are applied further down.
        for (const char* name : {"set", "method", "alpha", "sobolev-mu"})
            if (args.Has(name))
                return ToolError{"inkmatch: --" + std::string(name) + " cannot be combined with --game-defaults"};
        std::filesystem::path settingsPath = std::filesystem::path(ExecutableFolder()) / kGameDefaultsRelativePath;
        auto settings = LoadDrawInputSettings(settingsPath);
        if (!settings)
            return ToolError{settings.Error()};
        if (settings.Value().glyphSet.empty())
            return ToolError{settingsPath.string() + ": no \"glyphSet\" is given"};
        auto loaded = settings.Value().LoadGlyphSetAsset();
        if (!loaded)
        {
            // A fault of the glyphSet value itself is reported against the settings file.
            const std::string prefix = "settings: ";
            std::string message = loaded.Error();
            // rfind with position 0 is a starts-with test: "settings: bad value" becomes the
            // settings path plus ": bad value", and a message without the prefix passes unchanged.
            if (message.rfind(prefix, 0) == 0)
                message = settingsPath.string() + ": " + message.substr(prefix.size());
            return ToolError{message};
        }
        set = loaded.Value();
        // A load can succeed and still yield a null set, which the template count at the end would
        // dereference.
        if (!set)
            return ToolError{settingsPath.string() + ": names no glyph set"};
        // Has to run before the margin and threshold overrides below, so that those win over the
        // settings.
        settings.Value().ApplyTo(field);
        description.setPath = settings.Value().GlyphSetPath().string();
        if (field.matchingMethod == Matching_Method::None)
            return ToolError{settingsPath.string() + ": selects no matching method"};
    }
    else
    {
        auto setPath = args.Value("set");
        if (!setPath)
            return ToolError{"inkmatch: --set SET.json is required (or --game-defaults)"};
        // The dereference relies on kDefaultMethodName being a name that FindMethod knows, so the
        // two must change together.
        MethodChoice choice = *FindMethod(kDefaultMethodName);
        if (auto name = args.Value("method"))
        {
            auto found = FindMethod(*name);
            if (!found)
                return ToolError{"inkmatch: unknown method '" + *name + "' (one of " + MethodNameList() + ")"};
            choice = *found;
        }
        float alpha = 0.5f, mu = 1.0f;
        if (auto text = args.Value("alpha"))
        {
            auto v = ParseFloatOption("alpha", *text, 0.0f, 1.0f, error);
            if (!v)
                return error;
            alpha = *v;
        }
        if (auto text = args.Value("sobolev-mu"))
        {
            auto v = ParseFloatOption("sobolev-mu", *text, 0.0f, std::numeric_limits<float>::max(), error);
            if (!v)
                return error;
            mu = *v;
        }
        auto loaded = LoadGlyphSet(*setPath);
        if (!loaded)
            return ToolError{loaded.Error()};
        set = loaded.Value();
        field.matchingMethod = choice.method;
        field.generator = choice.generator;
        field.alpha = alpha;
        field.sf = mu;
        description.setPath = *setPath;
    }
    if (margin)
        field.margin = *margin;
    if (threshold)
    {
        field.overrideThreshold = true;
        field.threshold = *threshold;
    }
    field.targetGlyphSet = set;
    field.objectName = "inkmatch";
    // Comes after the set and all authored values are in place. The method is read back afterwards
    // because a null one means it could not be built, and the description needs its name.
    field.Start();
    if (!field.CurrentMethod())
        return ToolError{"inkmatch: the selected matching method could not be built"};
    description.templates = 0;
    // Slots of the set can be null, so this counts the filled ones and may be lower than the set's
    // size.
    for (const GlyphPtr& g : *set)
        description.templates += g ? 1 : 0;
    description.methodName = field.CurrentMethod()->Name();
    // Taken from the started field, so the report shows the threshold in force whether or not it
    // was overridden.
    description.threshold = field.Threshold();
    return std::nullopt;
}

} // namespace InkMatchTool
