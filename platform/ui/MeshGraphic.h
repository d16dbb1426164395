#pragma once
/// MeshGraphic: a graphic that draws the vertices and triangles it is given
/// (local space, colour and u,v per vertex), textured by `texture` or, when
/// that is invalid, by the material's texture. Call SetVerticesDirty() after
/// changing them. For a mesh computed from other data, derive from Graphic
/// and override OnPopulateMesh instead.

#include "platform/ui/Graphic.h"

#include <vector>

class MeshGraphic : public ComponentOf<MeshGraphic, Graphic>
{
public:
    std::vector<UIVertex> vertices;
    /// Three vertex indices per triangle; triangles naming a missing vertex are skipped.
    std::vector<int> triangles;
    Texture texture;

    Texture mainTexture() const override { return texture.valid() ? texture : material.mainTexture; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
};
