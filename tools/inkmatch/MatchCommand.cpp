/*
 * Implements the match command: one ink file in, one line of JSON out. RunMatch has ConfigureField
 * start a field, reads the drawing, checks its size, casts it and prints what the field reported.
 * The result arrives through a listener, which therefore has to be added before the cast. Failures
 * return through ReportError before the JSON is printed, while a drawing that matches nothing
 * still prints an object and returns kExitOk.
 */
#include <iostream>

#include <nlohmann/json.hpp>

#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/Stroke.h"
#include "tools/inkmatch/Commands.h"
#include "tools/inkmatch/FieldSetup.h"
#include "tools/inkmatch/InkFile.h"
#include "tools/inkmatch/SampleFeeder.h"

namespace InkMatchTool
{

using namespace Scrivio::InkMatch;

namespace
{

const char* kMatchHelp =
    "usage: inkmatch match --set SET.json [--method M] [--alpha A] [--sobolev-mu MU]\n"
    "                      [--threshold T] INK.json\n"
    "       inkmatch match --game-defaults [--threshold T] INK.json\n"
    "\n"
    "Casts one drawing the way a drawing field casts it: the strokes are normalised,\n"
    "resampled at the field's sample distance (0.05) and matched against every\n"
    "template of the set. INK.json holds {\"strokes\": [[[x, y], ...], ...]} in the\n"
    "field's frame. Prints one JSON object:\n"
    "  {\"index\", \"name\", \"number\", \"cost\", \"threshold\", \"valid\"}\n"
    "index is the best template's slot (-1 and nulls when no template could be\n"
    "matched); valid tells whether its cost is within the threshold.\n"
    "\n"
    "options:\n";

} // namespace

int RunMatch(const std::vector<std::string>& argv)
{
    // Scanned ahead of the parsing, so help is shown even when the other arguments are wrong or
    // absent.
    for (const std::string& a : argv)
        if (a == "--help" || a == "-h")
        {
            std::cout << kMatchHelp << FieldOptionsHelp();
            return kExitOk;
        }
    ParsedArgs args = ParsedArgs::Parse(argv, kFieldValueOptions, kFieldFlagOptions, "match");
    if (args.error)
        return ReportError(args.error->message);
    if (args.Positional().size() != 1)
        return ReportError("inkmatch match: expected one ink file, got " + std::to_string(args.Positional().size()) +
                           " (see inkmatch match --help)");
    const std::string& inkPath = args.Positional().front();

    GlyphDrawCore field;
    FieldDescription description;
    if (auto error = ConfigureField(args, field, description))
        return ReportError(error->message);

    InkReadResult ink = ReadInkFile(inkPath);
    if (!ink)
        return ReportError(ink.Error());

    int bestIndex = -1;
    GlyphMatchPtr best;
    bool raised = false;
    // Writes to the locals above by reference. They are read straight after field.Cast, so the
    // code relies on the event being raised within that call.
    field.OnGlyphCast.AddListener([&](int index, GlyphMatchPtr match) {
        raised = true;
        bestIndex = index;
        best = std::move(match);
    });
    size_t points = 0;
    // Counts the points as read from the file, so an oversized drawing is refused before any
    // normalising or resampling.
    for (const StrokePtr& s : ink.Value())
        points += static_cast<size_t>(s->Length());
    if (points > static_cast<size_t>(kMaxDrawingPoints))
        return ReportError(inkPath + ": the drawing has " + std::to_string(points) + " points (at most " +
                           std::to_string(kMaxDrawingPoints) + ")");

    // The field's cast of pending strokes: CreateGlyph(strokes, sampleDistance) is a
    // normalisation followed by a resampling in the normalised frame; the length is checked
    // between the two, where it is measured in glyph units.
    GlyphPtr glyph = Glyph::CreateGlyph(ink.Value());
    double length = 0.0;
    // Adds up the segments inside each stroke and leaves out the gaps between strokes. Points
    // (0,0), (3,4), (3,5) add 5 + 1 = 6, and a stroke of one point adds nothing.
    for (const StrokePtr& s : *glyph)
        for (int i = 1; i < s->Length(); ++i)
            length += Vec2::Distance((*s)[i - 1], (*s)[i]);
    if (length > kMaxDrawingLength)
        return ReportError(inkPath + ": the drawing is too long to cast: " +
                           std::to_string(static_cast<long long>(length)) + " glyph units of stroke (at most " +
                           std::to_string(static_cast<int>(kMaxDrawingLength)) + ")");
    // The number of points made here grows with the length: 10 units at a distance of 0.05 give
    // about 200. That is why the length is limited first.
    glyph->Resample(field.sampleDistance);
    glyph->name = "NewGlyph [" + field.objectName + "]";
    field.Cast(glyph);

    // Starts as the answer for no match, so all six keys are present in either case and a real
    // match only overwrites values.
    nlohmann::json out = {{"index", bestIndex}, {"name", nullptr},     {"number", nullptr},
                          {"cost", nullptr},    {"threshold", field.Threshold()}, {"valid", false}};
    // All three tests are needed: the event may not have been raised, or may have carried a null
    // match or an index of -1.
    if (raised && best && bestIndex >= 0)
    {
        out["name"] = best->target ? best->target->name : "";
        // The cast gives null for a null target and for a glyph that is not a
        // GlyphNumberExtension, and "number" then stays null.
        if (auto number = std::dynamic_pointer_cast<GlyphNumberExtension>(best->target))
            out["number"] = number->numberRepresentation;
        out["cost"] = best->Cost(); // a cost that is not a number prints as null
        out["threshold"] = best->Threshold();
        out["valid"] = best->Valid();
    }
    std::cout << out.dump() << "\n";
    return kExitOk;
}

} // namespace InkMatchTool
