/*
 * Generates digit strokes by formula and turns them into the inputs the tool reads. Shape is the
 * common source: its unit-box strokes can be moved into tablet units by OnTablet and then written
 * out by UnipenText or InkJson, or go through Glyph::CreateGlyph in DigitSetJson to become
 * templates. Ink and templates thus come from the same outlines, differing by variant, placement
 * and rounding. The functions keep no state between calls, so the same arguments build the same
 * strokes.
 */
#include "tests/tools/inkmatch/Fixtures.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include <nlohmann/json.hpp>

#include "recognition/core/Glyph.h"

namespace InkMatchToolTest
{

using namespace Scrivio::InkMatch;

namespace
{

// Each segment emits its start and inner points but not its end, which the next segment emits as
// its own start, so corners are not doubled. The last corner is added once at the end: two corners
// at 8 per segment give 9 points, three at 6 give 13. The list of corners must not be empty,
// because back() is called on it.
std::vector<Pt> Polyline(std::vector<Pt> corners, int pointsPerSegment)
{
    std::vector<Pt> out;
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        for (int k = 0; k < pointsPerSegment; ++k)
        {
            float t = static_cast<float>(k) / pointsPerSegment;
            out.push_back({corners[i].x + (corners[i + 1].x - corners[i].x) * t,
                           corners[i].y + (corners[i + 1].y - corners[i].y) * t});
        }
    out.push_back(corners.back());
    return out;
}

} // namespace

Strokes Shape(int digit, float variant)
{
    // The shift grows with the distance from mid-height, so points at y = 0.5 stay put. At variant
    // 1 the top moves right by 0.04 and the bottom left by 0.04.
    const float slant = 0.08f * variant;
    auto skew = [&](Strokes s) {
        for (auto& stroke : s)
            for (Pt& p : stroke)
                p.x += slant * (p.y - 0.5f);
        return s;
    };
    switch (digit)
    {
    case 0:
    {
        // The loop includes i = 24, a full turn after i = 0, so the oval closes on its starting
        // point at the top.
        std::vector<Pt> oval;
        const float halfWidth = 0.33f + 0.04f * variant;
        for (int i = 0; i <= 24; ++i)
        {
            float a = std::numbers::pi_v<float> / 2 + 2 * std::numbers::pi_v<float> * i / 24;
            oval.push_back({0.5f + halfWidth * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        return skew({oval});
    }
    case 1:
        return skew({Polyline({{0.5f, 1.0f}, {0.5f, 0.0f}}, 8)});
    case 7:
        return skew({Polyline({{0.1f, 1.0f}, {0.9f - 0.05f * variant, 1.0f}, {0.35f, 0.0f}}, 6)});
    case 4:
        return skew({Polyline({{0.25f, 1.0f}, {0.0f, 0.35f}, {0.8f, 0.35f}}, 5),
                     Polyline({{0.6f, 0.75f}, {0.6f, 0.0f}}, 6)});
    // Digits without a shape give no strokes at all, although DigitName still returns a name for
    // them.
    default:
        return {};
    }
}

// Works on a copy, so one shape can be placed many times. With x = 50 and size 100, a point at
// 0.25 lands on 75.
Strokes OnTablet(const Strokes& shape, float x, float y, float size)
{
    Strokes out = shape;
    for (auto& stroke : out)
        for (Pt& p : stroke)
            p = {std::round(x + p.x * size), std::round(y + p.y * size)};
    return out;
}

std::string UnipenText(const std::vector<Sample>& samples)
{
    std::ostringstream out;
    out << ".INCLUDE        test.doc\n\n.LEXICON \"0\" \"1\" \"4\" \"7\"\n.HIERARCHY      DIGIT\n\n";
    // The running index goes into both the segment line and the comment line, so samples with the
    // same label and writer stay distinguishable.
    int index = 0;
    for (const Sample& s : samples)
    {
        out << ".SEGMENT DIGIT    " << index << " ? \"" << s.label << "\"\n";
        out << ".COMMENT " << s.label << " " << s.writer << "  " << index << "\n";
        for (const auto& stroke : s.strokes)
        {
            out << ".PEN_DOWN\n";
            for (Pt p : stroke)
                out << " " << p.x << "  " << p.y << "\n";
            // The pen's travel in the air is recorded after .PEN_UP; it is not ink.
            out << ".PEN_UP\n 1  1\n";
        }
        out << "\n";
        ++index;
    }
    return out.str();
}

std::string InkJson(const Strokes& strokes)
{
    // Starting from an explicit empty array keeps the "strokes" key a list even when there are no
    // strokes.
    nlohmann::json doc = {{"strokes", nlohmann::json::array()}};
    for (const auto& stroke : strokes)
    {
        nlohmann::json points = nlohmann::json::array();
        for (Pt p : stroke)
            points.push_back({p.x, p.y});
        doc["strokes"].push_back(points);
    }
    return doc.dump();
}

std::string DigitName(int digit)
{
    switch (digit)
    {
    case 0: return "zero";
    case 1: return "one";
    case 4: return "four";
    case 7: return "seven";
    default: return "digit" + std::to_string(digit);
    }
}

// Each digit adds one library entry and one slot of the same name, so the slots refer to the
// library by name and follow the order given.
std::string DigitSetJson(const std::vector<int>& digits)
{
    nlohmann::json library = nlohmann::json::array();
    nlohmann::json slots = nlohmann::json::array();
    for (int d : digits)
    {
        StrokeArray strokes;
        for (const auto& stroke : Shape(d))
        {
            std::vector<Vec2> points;
            for (Pt p : stroke)
                points.push_back({p.x, p.y});
            strokes.push_back(std::make_shared<Stroke>(points));
        }
        // The strokes written out are read back from the created glyph, not taken from Shape, so
        // the file holds the points as CreateGlyph left them.
        GlyphPtr g = Glyph::CreateGlyph(strokes, 0.05f);
        nlohmann::json glyphStrokes = nlohmann::json::array();
        for (const StrokePtr& s : *g)
        {
            nlohmann::json points = nlohmann::json::array();
            for (Vec2 p : *s)
                points.push_back({p.x, p.y});
            glyphStrokes.push_back(points);
        }
        library.push_back({{"name", DigitName(d)},
                           {"kind", "number"},
                           {"numberRepresentation", d},
                           {"strokes", glyphStrokes}});
        slots.push_back(DigitName(d));
    }
    return nlohmann::json{{"name", "test-digits"}, {"library", library}, {"glyphs", slots}}.dump(1);
}

} // namespace InkMatchToolTest
