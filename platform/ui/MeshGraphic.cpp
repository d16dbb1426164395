/*
 * Copies the caller's vertices and triangles into the vertex helper, checking indices on the way.
 */
#include "platform/ui/MeshGraphic.h"

void MeshGraphic::OnPopulateMesh(VertexHelper& vh)
{
    vh.Reserve(static_cast<int>(vertices.size()), static_cast<int>(triangles.size()));
    for (const UIVertex& v : vertices)
        vh.AddVert(v);
    const int n = static_cast<int>(vertices.size());
    // One or two leftover indices at the end form no triangle and are ignored: seven indices give
    // two triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
            continue; // a broken triangle is dropped rather than read out of bounds
        vh.AddTriangle(a, b, c);
    }
}
