/*
 * Builds the list of digit shapes by drawing each pen path in several writing styles. For every
 * family added, the catalogue asks its chooser for the styles, bends each point with each style
 * and stores the result under the family name plus the style's tag. The choosers differ only in
 * where the styles come from: the authored list, a grid joined with that list, or the stored
 * selection.
 */
#include "tools/digit-templates/DigitCatalogue.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace DigitTemplates
{

namespace
{

// Writes a key and a value in hundredths: 1.35 with 'w' gives "w135" and -0.08 with 's' gives
// "sm8". Rounding matters because a float such as 1.35 may lie slightly below its decimal value,
// and cutting it off would lose a hundredth.
std::string Hundredths(char key, float value)
{
    const int h = static_cast<int>(std::lround(value * 100.0f));
    return std::string(1, key) + (h < 0 ? "m" : "") + std::to_string(std::abs(h));
}

// Styles count as equal when they agree to the hundredth, the precision of the tag, since they
// would give shapes the same name.
bool SameStyle(const WritingStyle& a, const WritingStyle& b)
{
    return a.Tag() == b.Tag();
}

} // namespace

std::string WritingStyle::Tag() const
{
    return Hundredths('s', slant) + "_" + Hundredths('w', width) + "_" + Hundredths('k', waist);
}

Vec2 WritingStyle::Apply(Vec2 p) const
{
    // The added term is zero at y = 0.5 and y = -0.5 and largest at y = 0, where a waist of 0.4
    // lifts the point by 0.1.
    const float y = p.y + waist * (0.25f - p.y * p.y);
    // The slant uses the moved y, so the waist has to be applied first.
    return {width * p.x + slant * y, y};
}

DigitCatalogue::DigitCatalogue(StyleChooser chooser) : _chooser(std::move(chooser)) {}

void DigitCatalogue::Add(int digit, const std::string& name, const PenPath& path, const std::vector<WritingStyle>& authored)
{
    assert(!path.Strokes().empty() && "DigitCatalogue: a shape needs at least one stroke");
    // The family is recorded before the chooser runs, so it is listed even if no style is chosen
    // and no shape follows.
    _families.push_back(name);
    for (const WritingStyle& style : _chooser(name, authored))
    {
        DigitShape shape;
        shape.name = name + "_" + style.Tag();
        shape.family = name;
        shape.style = style;
        shape.digit = digit;
        for (const Polyline& line : path.Strokes())
        {
            Polyline styled;
            styled.reserve(line.size());
            for (Vec2 p : line)
                styled.push_back(style.Apply(p));
            shape.strokes.push_back(std::move(styled));
        }
        _shapes.push_back(std::move(shape));
    }
}

std::vector<WritingStyle> AuthoredStyles(const std::string&, const std::vector<WritingStyle>& authored)
{
    return authored;
}

// Gives 10 slants × 7 widths × 5 waists = 350 styles for each family.
std::vector<WritingStyle> StyleGrid()
{
    std::vector<WritingStyle> grid;
    for (float slant : {-0.16f, -0.08f, 0.0f, 0.06f, 0.12f, 0.18f, 0.25f, 0.32f, 0.4f, 0.48f})
        for (float width : {0.55f, 0.7f, 0.85f, 1.0f, 1.15f, 1.35f, 1.55f})
            for (float waist : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f})
                grid.push_back({slant, width, waist});
    return grid;
}

// Gives 5 × 3 × 3 = 45 styles, each of which is also in the dense grid.
std::vector<WritingStyle> SmallStyleGrid()
{
    std::vector<WritingStyle> grid;
    for (float slant : {-0.08f, 0.0f, 0.12f, 0.25f, 0.4f})
        for (float width : {0.7f, 1.0f, 1.35f})
            for (float waist : {-0.2f, 0.0f, 0.2f})
                grid.push_back({slant, width, waist});
    return grid;
}

namespace
{

std::vector<WritingStyle> WithAuthored(const std::vector<WritingStyle>& grid, const std::vector<WritingStyle>& authored)
{
    std::vector<WritingStyle> styles = grid;
    for (const WritingStyle& a : authored)
    {
        bool known = false;
        for (const WritingStyle& s : grid)
            known = known || SameStyle(a, s);
        if (!known)
            styles.push_back(a);
    }
    return styles;
}

} // namespace

std::vector<WritingStyle> GridAndAuthoredStyles(const std::string&, const std::vector<WritingStyle>& authored)
{
    // The grid is built once, on the first call; each family then gets its own copy to extend.
    static const std::vector<WritingStyle> grid = StyleGrid();
    return WithAuthored(grid, authored);
}

std::vector<WritingStyle> SmallGridAndAuthoredStyles(const std::string&, const std::vector<WritingStyle>& authored)
{
    static const std::vector<WritingStyle> grid = SmallStyleGrid();
    return WithAuthored(grid, authored);
}

// Ignores the authored styles. A family without an entry in the selection gets an empty list and
// therefore no shapes.
std::vector<WritingStyle> SelectedStyles(const std::string& family, const std::vector<WritingStyle>&)
{
    std::vector<WritingStyle> styles;
    for (const SelectedTemplate& t : SelectedTemplates())
        if (family == t.family)
            styles.push_back({t.slant, t.width, t.waist});
    return styles;
}

DigitCatalogue BuildDigitCatalogue()
{
    return BuildDigitCatalogue(SelectedStyles);
}

const std::vector<SelectedTemplate>& SelectedTemplates()
{
    // The included file supplies the entries of this initialiser, so each must list family, slant,
    // width and waist in the order of the struct's fields.
    static const std::vector<SelectedTemplate> selection = {
#include "tools/digit-templates/SelectedTemplates.inc"
    };
    return selection;
}

} // namespace DigitTemplates
