/*
 * Collects a triangle mesh in two growing arrays: vertices, and indices that refer to them.
 * Vertices must be added before the triangles that use them, because AddTriangle checks its
 * indices against the current vertex count. Clear empties both arrays together, so no index is
 * left without its vertex.
 */
#include "platform/ui/VertexHelper.h"

#include <cassert>

void VertexHelper::Clear()
{
    _vertices.clear();
    _indices.clear();
}

void VertexHelper::Reserve(int vertexCount, int indexCount)
{
    if (vertexCount > 0)
        _vertices.reserve(static_cast<std::size_t>(vertexCount));
    if (indexCount > 0)
        _indices.reserve(static_cast<std::size_t>(indexCount));
}

void VertexHelper::AddVert(Vector2 position, Color color, Vector2 uv)
{
    _vertices.push_back(UIVertex{position, color, uv});
}

void VertexHelper::AddVert(const UIVertex& vertex)
{
    _vertices.push_back(vertex);
}

void VertexHelper::AddTriangle(int i0, int i1, int i2)
{
    const int n = currentVertCount();
    const bool valid = i0 >= 0 && i1 >= 0 && i2 >= 0 && i0 < n && i1 < n && i2 < n;
    assert(valid && "AddTriangle: add the vertices before the triangle that uses them");
    if (!valid)
        return;
    _indices.push_back(i0);
    _indices.push_back(i1);
    _indices.push_back(i2);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad)
{
    // Indices count from the vertices already present: a second quad starts at 4 and adds the
    // triangles 4, 5, 6 and 6, 7, 4, which share the diagonal from 4 to 6.
    const int start = currentVertCount();
    for (const UIVertex& v : quad)
        _vertices.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

UIVertex VertexHelper::GetUIVertex(int index) const
{
    if (index < 0 || index >= currentVertCount())
        return {};
    return _vertices[static_cast<std::size_t>(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index)
{
    if (index >= 0 && index < currentVertCount())
        _vertices[static_cast<std::size_t>(index)] = vertex;
}
