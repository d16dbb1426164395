#include "exams/FigureGroup.h"

#include <algorithm>
#include <array>

#include "platform/engine/GameObject.h"

namespace
{
// Dice faces on a 3 × 3 grid (column, row from the top), as children know them from games.
using Face = std::vector<std::array<int, 2>>;
const std::array<Face, 6> kDiceFaces = {
    Face{{1, 1}},
    Face{{0, 0}, {2, 2}},
    Face{{0, 0}, {1, 1}, {2, 2}},
    Face{{0, 0}, {2, 0}, {0, 2}, {2, 2}},
    Face{{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
    Face{{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}},
};
constexpr int kRowLength = 5;     // figures per row of a counting frame
constexpr float kTensGap = 0.5f;  // extra cells between the first and the second ten
constexpr float kSingleShare = 0.5f; // a lone figure's side as a share of the box

/// A grid of `columns` × `rows` cells centred in `box`, with square cells as large as fit.
struct Grid
{
    float cell;
    Vector2 origin; // centre of cell (0, 0), the top-left one

    Grid(float columns, float rows, Vector2 box)
    {
        cell = std::min(box.x / columns, box.y / rows);
        origin = Vector2{-cell * (columns - 1.0f) * 0.5f, cell * (rows - 1.0f) * 0.5f};
    }
    Vector2 At(float column, float row) const { return Vector2{origin.x + column * cell, origin.y - row * cell}; }
};
} // namespace

FigureArrangement ArrangeFigures(int count, Vector2 box)
{
    FigureArrangement result;
    if (count <= 0 || box.x <= 0.0f || box.y <= 0.0f)
        return result;
    if (count == 1)
    {
        // One figure alone is shown large, in the middle.
        result.centres.push_back(Vector2{0.0f, 0.0f});
        result.side = std::min(box.x, box.y) * kSingleShare;
        return result;
    }
    if (count <= static_cast<int>(kDiceFaces.size()))
    {
        const Grid grid(3.0f, 3.0f, box);
        for (const std::array<int, 2>& spot : kDiceFaces[static_cast<std::size_t>(count - 1)])
            result.centres.push_back(grid.At(static_cast<float>(spot[0]), static_cast<float>(spot[1])));
        result.side = grid.cell * FigureGroup::kFigureShare;
        return result;
    }
    // Lines of five, filled in reading order; the second ten starts after a small gap. The
    // lines run across a wide box and down a tall one, whichever gives larger figures.
    const int lines = (count + kRowLength - 1) / kRowLength;
    const float gap = lines > 2 ? kTensGap : 0.0f;
    const float depth = static_cast<float>(lines) + gap;
    const Grid wide(static_cast<float>(kRowLength), depth, box);
    const Grid tall(depth, static_cast<float>(kRowLength), box);
    const bool rows = wide.cell >= tall.cell;
    const Grid& g = rows ? wide : tall;
    for (int i = 0; i < count; ++i)
    {
        const int line = i / kRowLength;
        const float along = static_cast<float>(i % kRowLength);
        const float lineAt = static_cast<float>(line) + (line >= 2 ? gap : 0.0f);
        result.centres.push_back(rows ? g.At(along, lineAt) : g.At(lineAt, along));
    }
    result.side = g.cell * FigureGroup::kFigureShare;
    return result;
}

void FigureGroup::Arrange(int count)
{
    GameObject* object = gameObject();
    const std::vector<GameObject*> children = object->children();
    const int shown = std::clamp(count, 0, static_cast<int>(children.size()));
    const FigureArrangement arrangement = ArrangeFigures(shown, Vector2{object->transform().rect().width, object->transform().rect().height});
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
    {
        GameObject* child = children[static_cast<std::size_t>(i)];
        const bool visible = i < shown;
        if (visible)
        {
            RectTransform& t = child->transform();
            t.anchorMin = t.anchorMax = t.pivot = Vector2{0.5f, 0.5f};
            t.anchoredPosition = arrangement.centres[static_cast<std::size_t>(i)];
            t.sizeDelta = Vector2{arrangement.side, arrangement.side};
        }
        if (child->activeSelf() != visible)
            child->SetActive(visible);
    }
    _shown = shown;
}
