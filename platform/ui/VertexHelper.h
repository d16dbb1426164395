#pragma once
/// VertexHelper: the mesh a graphic fills in OnPopulateMesh: vertices with a
/// position in the graphic's local space (canvas units, y up), a colour and
/// texture coordinates, and triangles as index triples. Clearing keeps the
/// memory, so a mesh rebuilt every frame (ink ribbons) allocates nothing once
/// it has reached its size.

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"

#include <array>
#include <vector>

struct UIVertex
{
    /// Local position (canvas units, y up).
    Vector2 position;
    Color color = Color::white();
    /// Texture coordinates in 0..1; v = 0 is the top row of the texture.
    Vector2 uv;
};

class VertexHelper
{
public:
    /// Forgets vertices and triangles (keeps capacity).
    void Clear();
    /// Reserves room for a mesh of this size.
    void Reserve(int vertexCount, int indexCount);

    int currentVertCount() const { return static_cast<int>(_vertices.size()); }
    /// Number of indices (three per triangle).
    int currentIndexCount() const { return static_cast<int>(_indices.size()); }

    void AddVert(Vector2 position, Color color, Vector2 uv);
    void AddVert(const UIVertex& vertex);
    /// Adds a triangle of three vertex indices. Indices must name vertices
    /// added already; a triangle with an index out of range is a programmer
    /// error (asserted; dropped in release builds).
    void AddTriangle(int i0, int i1, int i2);
    /// Adds four vertices (bottom-left, top-left, top-right, bottom-right)
    /// and the two triangles of the quad.
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);

    /// Reads / replaces vertex `index` (ignored when out of range).
    UIVertex GetUIVertex(int index) const;
    void SetUIVertex(const UIVertex& vertex, int index);

    const std::vector<UIVertex>& vertices() const { return _vertices; }
    const std::vector<int>& indices() const { return _indices; }

private:
    std::vector<UIVertex> _vertices;
    std::vector<int> _indices;
};
