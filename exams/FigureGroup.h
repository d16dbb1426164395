#pragma once
/// FigureGroup: a container of figure pictures that a child counts. Arrange(n) shows its first
/// n children (as many as exist) and places them so that counting is easy: dice patterns up to
/// six, rows (or columns) of five beyond, the second ten set apart from the first. Figures never
/// overlap and keep their size within one group.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

/// Where the figures of one group go, in a box of the given size (reference units, origin at
/// the box centre, y up).
struct FigureArrangement
{
    std::vector<Vector2> centres; ///< one per figure, in counting order
    float side = 0.0f;            ///< side of every figure's square
};

/// The arrangement of `count` figures (0 or more) inside a box of `box` units.
FigureArrangement ArrangeFigures(int count, Vector2 box);

class FigureGroup : public ComponentOf<FigureGroup>
{
public:
    /// Share of a grid cell a figure fills; the rest keeps neighbours apart.
    static constexpr float kFigureShare = 0.86f;

    /// Shows children 1 to `count` (fewer when the group has fewer children), hides the rest,
    /// and places the shown ones in this object's rectangle.
    void Arrange(int count);
    /// Number of children shown by the last Arrange.
    int shownCount() const { return _shown; }

    FigureGroup() = default;
    FigureGroup(const FigureGroup&) = default;
    FigureGroup& operator=(const FigureGroup&) = delete;

private:
    int _shown = 0;
};
