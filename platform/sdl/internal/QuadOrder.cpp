#include "platform/sdl/internal/QuadOrder.h"

#include <algorithm>

bool CanonicalizeQuad(const std::vector<DrawVertex>& vertices, int* t)
{
    int corners[4];
    int count = 0;
    for (int i = 0; i < 6; ++i)
    {
        if (t[i] < 0 || static_cast<std::size_t>(t[i]) >= vertices.size())
            return false; // SDL reports the bad index when it draws
        bool seen = false;
        for (int j = 0; j < count; ++j)
            seen = seen || corners[j] == t[i];
        if (!seen)
        {
            if (count == 4)
                return false;
            corners[count++] = t[i];
        }
    }
    // Two triangles sharing one edge: four corners, and no triangle repeats a vertex.
    if (count != 4 || t[0] == t[1] || t[1] == t[2] || t[0] == t[2] || t[3] == t[4] || t[4] == t[5] || t[3] == t[5])
        return false;
    const DrawVertex& first = vertices[static_cast<std::size_t>(corners[0])];
    float left = first.x, right = first.x, bottom = first.y, top = first.y;
    for (int c : corners)
    {
        const DrawVertex& v = vertices[static_cast<std::size_t>(c)];
        if (!(v.color == first.color))
            return false;
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
    }
    if (left == right || bottom == top)
        return false;
    // Place each corner; y is up here, so the screen's top is the largest y.
    enum { TopLeft, TopRight, BottomRight, BottomLeft };
    int slots[4] = {-1, -1, -1, -1};
    for (int c : corners)
    {
        const DrawVertex& v = vertices[static_cast<std::size_t>(c)];
        const bool atTop = v.y == top, atBottom = v.y == bottom, atLeft = v.x == left, atRight = v.x == right;
        const int slot = atTop && atLeft ? TopLeft
            : atTop && atRight           ? TopRight
            : atBottom && atRight        ? BottomRight
            : atBottom && atLeft         ? BottomLeft
                                         : -1;
        if (slot < 0 || slots[slot] != -1)
            return false; // not a corner of the rectangle, or a corner twice
        slots[slot] = c;
    }
    const int topLeft = slots[TopLeft], topRight = slots[TopRight];
    const int bottomRight = slots[BottomRight], bottomLeft = slots[BottomLeft];
    const auto at = [&](int k) -> const DrawVertex& { return vertices[static_cast<std::size_t>(k)]; };
    // u must follow x and v follow y, or the rectangle shows a rotated or sheared picture.
    if (at(topLeft).u != at(bottomLeft).u || at(topRight).u != at(bottomRight).u
        || at(topLeft).v != at(topRight).v || at(bottomLeft).v != at(bottomRight).v)
        return false;
    t[0] = topLeft;
    t[1] = topRight;
    t[2] = bottomRight;
    t[3] = topLeft;
    t[4] = bottomRight;
    t[5] = bottomLeft;
    return true;
}
