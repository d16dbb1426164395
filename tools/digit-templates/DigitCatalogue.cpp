#include "tools/digit-templates/DigitCatalogue.h"

#include <cassert>

namespace DigitTemplates
{

void DigitCatalogue::Add(int digit, const std::string& name, const PenPath& path, const std::vector<WritingStyle>& styles)
{
    assert(!path.Strokes().empty() && "DigitCatalogue: a shape needs at least one stroke");
    for (const WritingStyle& style : styles)
    {
        DigitShape shape;
        shape.name = name + "_" + style.tag;
        shape.digit = digit;
        for (const Polyline& line : path.Strokes())
        {
            Polyline styled;
            styled.reserve(line.size());
            for (Vec2 p : line)
                styled.push_back({style.width * p.x + style.slant * p.y, p.y});
            shape.strokes.push_back(std::move(styled));
        }
        _shapes.push_back(std::move(shape));
    }
}

} // namespace DigitTemplates
