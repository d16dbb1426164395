/*
 * Builds each stroke's mesh from separate quads, lengthened at both ends so that neighbours
 * overlap.
 */
#include "exams/HintStrokeGraphic.h"

using Scrivio::InkMatch::Stroke;
using Scrivio::InkMatch::Vec2;

void HintStrokeGraphic::BuildStrokeMesh(const Stroke& s, VertexHelper& vh)
{
    const int n = s.Length();
    if (n == 0)
        return;
    const float half = width * 0.5f;
    if (n == 1)
    {
        // A stroke just begun: a square dot under the pen.
        const Vec2 q = Place(s, 0);
        // The two pairs lie half a width left and right of the point, which makes a square with
        // sides of one width.
        AddPair(vh, q - Vec2(half, 0.0f), Vec2(0.0f, half), 0.5f, false);
        AddPair(vh, q + Vec2(half, 0.0f), Vec2(0.0f, half), 0.5f, true);
        return;
    }
    for (int k = 1; k < n; ++k)
    {
        const Vec2 a = Place(s, k - 1);
        const Vec2 b = Place(s, k);
        const Vec2 along = b - a;
        const float length = along.Length();
        // Coincident points have no direction, and the division below would be by zero.
        if (length <= 0.0f)
            continue;
        // With width 10, a segment from (0,0) to (20,0) runs from x = -5 to 25, so a turn at
        // (20,0) is filled.
        const Vec2 reach = along * (half / length);
        const Vec2 normal = SegmentNormal(a, b);
        AddPair(vh, a - reach, normal, 0.5f, false);
        AddPair(vh, b + reach, normal, 0.5f, true);
    }
}
