#pragma once
/// The authored digit shapes before they become templates: named stroke sets (families)
/// with the digit they stand for, each drawn in one or more writing styles.

#include <functional>
#include <string>
#include <vector>

#include "tools/digit-templates/PenPath.h"

namespace DigitTemplates
{

/// How a writer's hand changes a drawn shape (y up, from -0.5 to 0.5):
///   y' = y + waist × (0.25 − y²)   (a positive waist raises the middle of the digit, making
///                                    its lower part taller; the top and baseline stay put)
///   x' = width × x + slant × y'    (a positive slant leans the top to the right)
struct WritingStyle
{
    float slant = 0.0f; ///< horizontal shift per unit of height
    float width = 1.0f; ///< horizontal scale
    float waist = 0.0f; ///< vertical shift of the middle, in quarters of the height

    /// The style's part of a template name: "s12_w135_k0" (hundredths; "m" marks a
    /// negative value, as in "sm12").
    std::string Tag() const;
    Vec2 Apply(Vec2 p) const;
};

/// One authored template before normalisation: its name, its digit and its strokes.
struct DigitShape
{
    std::string name;   ///< "<family>_<style tag>"
    std::string family;
    WritingStyle style;
    int digit = 0;
    std::vector<Polyline> strokes;
};

/// Decides the styles each family is drawn in. It gets the family's name and the styles
/// authored with it, and returns the styles to draw.
using StyleChooser = std::function<std::vector<WritingStyle>(const std::string& family, const std::vector<WritingStyle>& authored)>;

class DigitCatalogue
{
public:
    explicit DigitCatalogue(StyleChooser chooser);

    /// Adds the family drawn in every style the chooser picks, named "<name>_<style tag>".
    void Add(int digit, const std::string& name, const PenPath& path, const std::vector<WritingStyle>& authored);
    /// The shapes in the order they were added.
    const std::vector<DigitShape>& Shapes() const { return _shapes; }
    /// Every family name, in the order added.
    const std::vector<std::string>& Families() const { return _families; }

private:
    StyleChooser _chooser;
    std::vector<DigitShape> _shapes;
    std::vector<std::string> _families;
};

/// The styles authored with each family.
std::vector<WritingStyle> AuthoredStyles(const std::string& family, const std::vector<WritingStyle>& authored);

/// A dense grid of styles (every slant × width × waist of the grid, plus the authored ones),
/// the candidates the tuner picks from.
std::vector<WritingStyle> StyleGrid();
/// A coarser grid, for the costlier methods.
std::vector<WritingStyle> SmallStyleGrid();
std::vector<WritingStyle> SmallGridAndAuthoredStyles(const std::string& family, const std::vector<WritingStyle>& authored);
std::vector<WritingStyle> GridAndAuthoredStyles(const std::string& family, const std::vector<WritingStyle>& authored);

/// The styles picked per family for the game (tools/digit-templates/SelectedTemplates.inc).
std::vector<WritingStyle> SelectedStyles(const std::string& family, const std::vector<WritingStyle>& authored);

/// Every digit family drawn in the styles the chooser picks.
DigitCatalogue BuildDigitCatalogue(const StyleChooser& chooser);
/// The game's set: every family in its selected styles.
DigitCatalogue BuildDigitCatalogue();

/// One entry of the selection: a family drawn in one style.
struct SelectedTemplate
{
    const char* family;
    float slant;
    float width;
    float waist;
};
/// The selection, in file order.
const std::vector<SelectedTemplate>& SelectedTemplates();

} // namespace DigitTemplates
