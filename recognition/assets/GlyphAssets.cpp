/*
 * Converts between JSON and glyph objects, for single glyphs, lists of glyphs and whole glyph
 * sets. Loading a set first gathers glyphs from other files and from the set file itself into one
 * table keyed by name, then fills the slots by looking names up in it, so slots with the same name
 * share one glyph object. Saving goes the other way: it gives each distinct object a unique name,
 * writes it once and lets the slots refer to that name. Loading stops at the first problem and
 * returns a message instead of a partial result. The coordinate limit is checked in both
 * directions, so that what is saved can be read again.
 */
#include "recognition/assets/GlyphAssets.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "recognition/assets/internal/JsonFile.h"
#include "recognition/core/GlyphNumberExtension.h"

namespace Scrivio::InkMatch
{

using nlohmann::json;

namespace
{

/// Largest coordinate accepted; beyond it squared distances overflow a float.
constexpr double kMaxCoordinate = 1e15;

// Checks the value as a double before narrowing it, so 1e16 is refused and not stored. out is left
// untouched on failure.
bool ReadCoordinate(const json& value, float& out)
{
    if (!value.is_number())
        return false;
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate)
        return false;
    out = static_cast<float>(d);
    return true;
}

/// One glyph object; `where` names it in messages when it has no usable name yet.
Expected<GlyphPtr> ParseGlyph(const json& node, const std::string& label, const std::string& where)
{
    using Result = Expected<GlyphPtr>;
    if (!node.is_object())
        return Result::Failure(label + ": " + where + " is " + internal::Describe(node) + ", not an object");
    // Unknown keys are refused before anything is read, so a misspelt optional key such as "knd"
    // gives an error instead of silently making a plain glyph.
    for (const auto& [key, value] : node.items())
    {
        if (key != "name" && key != "kind" && key != "numberRepresentation" && key != "strokes")
            return Result::Failure(label + ": " + where + " has an unknown key '" + key + "'");
    }
    // The name is read before the other values so that later messages can identify the glyph by it
    // rather than by its position.
    const auto nameIt = node.find("name");
    if (nameIt == node.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
        return Result::Failure(label + ": " + where + " has no \"name\" (a non-empty string)");
    const std::string name = nameIt->get<std::string>();
    const std::string glyphLabel = label + ": glyph '" + name + "'";

    std::string kind = "plain";
    if (const auto kindIt = node.find("kind"); kindIt != node.end())
    {
        if (!kindIt->is_string())
            return Result::Failure(glyphLabel + " has a \"kind\" that is not a string");
        kind = kindIt->get<std::string>();
        if (kind != "plain" && kind != "number")
            return Result::Failure(glyphLabel + " has the unknown kind '" + kind + "' (plain or number)");
    }
    // The number and the kind must agree: a number glyph needs this key, and a plain glyph,
    // including one without a "kind", must not have it.
    const auto numberIt = node.find("numberRepresentation");
    int number = 0;
    if (kind == "number")
    {
        if (numberIt == node.end())
            return Result::Failure(glyphLabel + " is of kind number but has no \"numberRepresentation\"");
        if (!numberIt->is_number_integer())
            return Result::Failure(glyphLabel + " has a \"numberRepresentation\" that is not an integer");
        // Parsed non-negative integers are held as unsigned, so the two signs are checked
        // separately. 3000000000 is unsigned and fails against 2147483647, while -5 goes through
        // wide. For unsigned values wide is 0 and passes its own check; reading them as long long
        // instead could turn a huge value negative.
        const bool isUnsigned = numberIt->is_number_unsigned();
        const auto wide = isUnsigned ? 0 : numberIt->get<long long>();
        if ((isUnsigned && numberIt->get<unsigned long long>() >
                               static_cast<unsigned long long>(std::numeric_limits<int>::max())) ||
            wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return Result::Failure(glyphLabel + " has a \"numberRepresentation\" outside the 32-bit range");
        number = isUnsigned ? static_cast<int>(numberIt->get<unsigned long long>()) : static_cast<int>(wide);
    }
    else if (numberIt != node.end())
    {
        return Result::Failure(glyphLabel + " has a \"numberRepresentation\" but is not of kind number");
    }

    // The array must be present but may be empty, which gives a glyph without strokes; an empty
    // stroke is accepted too.
    const auto strokesIt = node.find("strokes");
    if (strokesIt == node.end() || !strokesIt->is_array())
        return Result::Failure(glyphLabel + " has no \"strokes\" array");
    StrokeArray strokes;
    strokes.reserve(strokesIt->size());
    for (std::size_t s = 0; s < strokesIt->size(); ++s)
    {
        const json& strokeNode = (*strokesIt)[s];
        const std::string strokeLabel = label + ": stroke " + std::to_string(s + 1) + " of glyph '" + name + "'";
        if (!strokeNode.is_array())
            return Result::Failure(strokeLabel + " is not an array of points");
        std::vector<Vec2> points;
        points.reserve(strokeNode.size());
        for (const json& pointNode : strokeNode)
        {
            Vec2 p;
            // The order of these tests matters: the elements are indexed only once the node is
            // known to be an array of exactly two. [1, 2, 3] and [1, "2"] both fail here.
            if (!pointNode.is_array() || pointNode.size() != 2 || !ReadCoordinate(pointNode[0], p.x) ||
                !ReadCoordinate(pointNode[1], p.y))
                return Result::Failure(strokeLabel + " has a point that is not [x, y]");
            points.push_back(p);
        }
        strokes.push_back(std::make_shared<Stroke>(std::move(points)));
    }

    if (kind == "number")
        return Result(std::make_shared<GlyphNumberExtension>(std::move(strokes), name, number));
    return Result(std::make_shared<Glyph>(std::move(strokes), name));
}

/// The glyphs of a parsed glyph file.
Expected<GlyphArray> ParseGlyphFile(const json& root, const std::string& label)
{
    using Result = Expected<GlyphArray>;
    if (!root.is_object())
        return Result::Failure(label + ": the file holds " + internal::Describe(root) +
                               ", not a glyph object or {\"glyphs\": [...]}");
    GlyphArray glyphs;
    // The presence of "glyphs" alone decides which of the two forms is read. An object with both
    // "name" and "glyphs" therefore counts as a list and fails below on the extra key.
    const auto listIt = root.find("glyphs");
    if (listIt == root.end())
    {
        Expected<GlyphPtr> one = ParseGlyph(root, label, "the glyph");
        if (!one)
            return Result::Failure(one.Error());
        glyphs.push_back(one.Value());
        return Result(std::move(glyphs));
    }
    for (const auto& [key, value] : root.items())
    {
        if (key != "glyphs")
            return Result::Failure(label + ": unknown key '" + key + "' beside \"glyphs\"");
    }
    if (!listIt->is_array())
        return Result::Failure(label + ": \"glyphs\" is " + internal::Describe(*listIt) + ", not an array");
    for (std::size_t k = 0; k < listIt->size(); ++k)
    {
        Expected<GlyphPtr> glyph = ParseGlyph((*listIt)[k], label, "glyph " + std::to_string(k + 1));
        if (!glyph)
            return Result::Failure(glyph.Error());
        glyphs.push_back(glyph.Value());
    }
    // Repeated names within the list are not checked here; that happens in AddToLibrary when a set
    // is loaded. An empty list is a valid result.
    return Result(std::move(glyphs));
}

/// Adds glyphs to the name table; an error message when a name is taken.
std::string AddToLibrary(std::map<std::string, GlyphPtr>& library, const GlyphArray& glyphs, const std::string& label)
{
    // emplace leaves an existing entry alone and reports it through second. LoadGlyphSet passes
    // the same table for each glyph file and for the inline library, so a clash between two
    // sources is found as well as one inside a single source. Glyphs added before the clash stay
    // in the table, which the caller then drops.
    for (const GlyphPtr& glyph : glyphs)
    {
        if (!library.emplace(glyph->name, glyph).second)
            return label + ": glyph '" + glyph->name + "' is defined twice";
    }
    return {};
}

json GlyphToJson(const Glyph& glyph, const std::string& name)
{
    json node = json::object();
    node["name"] = name;
    if (const auto* number = dynamic_cast<const GlyphNumberExtension*>(&glyph))
    {
        node["kind"] = "number";
        node["numberRepresentation"] = number->numberRepresentation;
    }
    else
    {
        node["kind"] = "plain";
    }
    json strokes = json::array();
    for (const StrokePtr& stroke : glyph)
    {
        json points = json::array();
        // A null stroke is written as an empty array to keep the stroke count and order, so it
        // comes back from loading as an empty stroke, not as null.
        if (stroke)
        {
            for (const Vec2& p : *stroke)
                points.push_back(json::array({internal::FloatToJson(p.x), internal::FloatToJson(p.y)}));
        }
        strokes.push_back(std::move(points));
    }
    node["strokes"] = std::move(strokes);
    return node;
}

// Also returns false for finite coordinates beyond kMaxCoordinate, since ReadCoordinate would
// refuse them on the next load. Null strokes have no points to check and are skipped.
bool AllFinite(const Glyph& glyph)
{
    for (const StrokePtr& stroke : glyph)
    {
        if (!stroke)
            continue;
        for (const Vec2& p : *stroke)
        {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kMaxCoordinate ||
                std::fabs(p.y) > kMaxCoordinate)
                return false;
        }
    }
    return true;
}

} // namespace

Expected<GlyphArray> LoadGlyphs(const std::filesystem::path& path)
{
    Expected<json> root = internal::ReadJsonFile(path);
    if (!root)
        return Expected<GlyphArray>::Failure(root.Error());
    return ParseGlyphFile(root.Value(), internal::FileLabel(path));
}

Expected<GlyphPtr> LoadGlyph(const std::filesystem::path& path)
{
    Expected<GlyphArray> glyphs = LoadGlyphs(path);
    if (!glyphs)
        return Expected<GlyphPtr>::Failure(glyphs.Error());
    // A list form holding exactly one glyph is accepted as well as a bare glyph object. {"glyphs":
    // []} loads in LoadGlyphs but fails here, which also keeps front() from being called on an
    // empty list.
    if (glyphs.Value().size() != 1)
        return Expected<GlyphPtr>::Failure(internal::FileLabel(path) + ": the file holds " +
                                              std::to_string(glyphs.Value().size()) + " glyphs, expected one");
    return Expected<GlyphPtr>(glyphs.Value().front());
}

// The sources are read in a fixed order: glyph files, then the inline library, then the slots,
// which need the finished table. Both glyph sources are optional, but the "glyphs" array of slots
// is required.
Expected<std::shared_ptr<GlyphSet>> LoadGlyphSet(const std::filesystem::path& path)
{
    using Result = Expected<std::shared_ptr<GlyphSet>>;
    const std::string label = internal::FileLabel(path);
    Expected<json> parsed = internal::ReadJsonFile(path);
    if (!parsed)
        return Result::Failure(parsed.Error());
    const json& root = parsed.Value();
    if (!root.is_object())
        return Result::Failure(label + ": the file holds " + internal::Describe(root) + ", not a glyph set object");
    for (const auto& [key, value] : root.items())
    {
        if (key != "name" && key != "glyphFiles" && key != "library" && key != "glyphs")
            return Result::Failure(label + ": unknown key '" + key + "'");
    }

    // Without a "name" key the set is named after its file, so "digits.json" gives "digits".
    std::string name = path.stem().string();
    if (const auto it = root.find("name"); it != root.end())
    {
        if (!it->is_string())
            return Result::Failure(label + ": \"name\" is " + internal::Describe(*it) + ", not a string");
        name = it->get<std::string>();
    }

    // This table exists only while loading. The set receives just the glyphs its slots name, so a
    // defined glyph that no slot uses is not part of the result.
    std::map<std::string, GlyphPtr> library;
    if (const auto it = root.find("glyphFiles"); it != root.end())
    {
        if (!it->is_array())
            return Result::Failure(label + ": \"glyphFiles\" is " + internal::Describe(*it) + ", not an array");
        for (const json& entry : *it)
        {
            if (!entry.is_string())
                return Result::Failure(label + ": an entry of \"glyphFiles\" is " + internal::Describe(entry) +
                                       ", not a path");
            // Entries are resolved against the folder of the set file, which is what lets
            // SaveGlyphSet write a bare file name.
            Expected<std::filesystem::path> resolved =
                internal::ResolveAssetPath(entry.get<std::string>(), path.parent_path());
            if (!resolved)
                return Result::Failure(label + ": \"glyphFiles\": " + resolved.Error());
            Expected<GlyphArray> glyphs = LoadGlyphs(resolved.Value());
            if (!glyphs)
                return Result::Failure(glyphs.Error());
            if (std::string clash = AddToLibrary(library, glyphs.Value(), label); !clash.empty())
                return Result::Failure(clash);
        }
    }
    if (const auto it = root.find("library"); it != root.end())
    {
        if (!it->is_array())
            return Result::Failure(label + ": \"library\" is " + internal::Describe(*it) + ", not an array");
        GlyphArray inlineGlyphs;
        for (std::size_t k = 0; k < it->size(); ++k)
        {
            Expected<GlyphPtr> glyph = ParseGlyph((*it)[k], label, "library glyph " + std::to_string(k + 1));
            if (!glyph)
                return Result::Failure(glyph.Error());
            inlineGlyphs.push_back(glyph.Value());
        }
        if (std::string clash = AddToLibrary(library, inlineGlyphs, label); !clash.empty())
            return Result::Failure(clash);
    }

    const auto slotsIt = root.find("glyphs");
    if (slotsIt == root.end() || !slotsIt->is_array())
        return Result::Failure(label + ": no \"glyphs\" array of slots");
    GlyphArray slots;
    slots.reserve(slotsIt->size());
    for (std::size_t k = 0; k < slotsIt->size(); ++k)
    {
        const json& slot = (*slotsIt)[k];
        // A null slot is kept as a null pointer so that the slots after it keep their index; code
        // that walks the set must expect such gaps.
        if (slot.is_null())
        {
            slots.push_back(nullptr);
            continue;
        }
        // Slots are counted from 0 in messages, matching their index in the set, whereas glyphs
        // and strokes are counted from 1.
        if (!slot.is_string())
            return Result::Failure(label + ": slot " + std::to_string(k) + " is " + internal::Describe(slot) +
                                   ", not a glyph name or null");
        // Looking up the same name twice yields the same pointer, so repeated slots share one
        // glyph and SaveGlyphSet can recognise them again.
        const auto found = library.find(slot.get<std::string>());
        if (found == library.end())
            return Result::Failure(label + ": glyph '" + slot.get<std::string>() + "' is not defined");
        slots.push_back(found->second);
    }
    return Result(std::make_shared<GlyphSet>(std::move(slots), std::move(name)));
}

// Builds the library and the slots in memory first, so a glyph refused by AllFinite ends the call
// before anything is written. With embedGlyphs the glyphs go into the set file; otherwise they go
// into a second file beside it.
Status SaveGlyphSet(const std::filesystem::path& path, const GlyphSet& set, bool embedGlyphs)
{
    const std::string label = internal::FileLabel(path);

    // Every distinct glyph object gets one unique, non-empty name; slots refer to it.
    std::map<const Glyph*, std::string> names;
    // Names already given out. It is needed besides names because that map is keyed by object, and
    // two different glyphs may carry the same name.
    std::set<std::string> taken;
    json library = json::array();
    json slots = json::array();
    for (int k = 0; k < set.Length(); ++k)
    {
        const GlyphPtr& glyph = set[k];
        if (!glyph)
        {
            slots.push_back(nullptr);
            continue;
        }
        // The lookup is by address, not by name or content: one glyph in three slots is written
        // once, while two equal but separate objects are written as two glyphs.
        auto known = names.find(glyph.get());
        if (known == names.end())
        {
            if (!AllFinite(*glyph))
                return Status::Failure(label + ": glyph '" + glyph->name + "' has a point that is not a finite number");
            // An unnamed glyph is named after the first slot that holds it, so one in slot 3
            // becomes "glyph_3"; ParseGlyph would refuse an empty name.
            const std::string base = glyph->name.empty() ? "glyph_" + std::to_string(k) : glyph->name;
            std::string unique = base;
            // Three glyphs named "a", "a" and "a_2" become "a", "a_2" and "a_2_2": the second
            // takes the first free suffix, and the third finds its own name taken. Without this,
            // AddToLibrary would refuse the file on loading.
            for (int suffix = 2; taken.count(unique); ++suffix)
                unique = base + "_" + std::to_string(suffix);
            taken.insert(unique);
            known = names.emplace(glyph.get(), unique).first;
            library.push_back(GlyphToJson(*glyph, unique));
        }
        slots.push_back(known->second);
    }

    json root = json::object();
    root["name"] = set.name;
    if (embedGlyphs)
    {
        root["library"] = std::move(library);
    }
    else
    {
        // For "digits.json" the glyphs go to "digits-glyphs.json" in the same folder.
        const std::string glyphFile = path.stem().string() + "-glyphs.json";
        const std::filesystem::path glyphPath = path.parent_path() / glyphFile;
        json glyphRoot = json::object();
        glyphRoot["glyphs"] = std::move(library);
        // The glyph file is written before the set file that names it, so if this write fails the
        // set file is left as it was. The replace handler makes dump substitute bytes that are not
        // valid UTF-8 in a name, where the default handler would throw.
        if (std::string problem = internal::WriteFileAtomically(glyphPath, glyphRoot.dump(2, ' ', false, json::error_handler_t::replace) + "\n"); !problem.empty())
            return Status::Failure(internal::FileLabel(glyphPath) + ": " + problem);
        // Just the file name is stored, without the folder, so the two files can be moved together
        // and still load.
        root["glyphFiles"] = json::array({glyphFile});
    }
    root["glyphs"] = std::move(slots);
    if (std::string problem = internal::WriteFileAtomically(path, root.dump(2, ' ', false, json::error_handler_t::replace) + "\n"); !problem.empty())
        return Status::Failure(label + ": " + problem);
    return Status::Ok();
}

} // namespace Scrivio::InkMatch
