#pragma once
/// The authored digit shapes before they become templates: named stroke sets with the
/// digit they stand for, each drawn once per writing style.

#include <string>
#include <vector>

#include "tools/digit-templates/PenPath.h"

namespace DigitTemplates
{

/// How a writer's hand changes a drawn shape: x' = width × x + slant × y (y up, so a
/// positive slant leans the top to the right).
struct WritingStyle
{
    const char* tag;  ///< suffix of the template name ("lean", "narrow", ...)
    float slant;      ///< horizontal shift per unit of height
    float width;      ///< horizontal scale
};

/// One authored template before normalisation: its name, its digit and its strokes.
struct DigitShape
{
    std::string name;
    int digit = 0;
    std::vector<Polyline> strokes;
};

class DigitCatalogue
{
public:
    /// Adds the path drawn in every given style, named "<name>_<style tag>".
    void Add(int digit, const std::string& name, const PenPath& path, const std::vector<WritingStyle>& styles);
    /// The shapes in the order they were added.
    const std::vector<DigitShape>& Shapes() const { return _shapes; }

private:
    std::vector<DigitShape> _shapes;
};

/// Every digit shape of the game's set: several shapes per digit wherever writers differ,
/// one- and two-stroke forms, each in a few writing styles.
DigitCatalogue BuildDigitCatalogue();

} // namespace DigitTemplates
