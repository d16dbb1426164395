#pragma once
/// HintStrokeGraphic: draws strokes as ribbons of one quad per segment, each reaching half a
/// ribbon width past both of its points. Neighbouring quads overlap, so an opaque ribbon has no
/// seams where the renderer leaves a hairline between quads that share an edge, and corners
/// stay filled. Used by the writing hints, whose template strokes run exactly level.

#include "recognition/components/StrokeGraphic.h"

class HintStrokeGraphic : public ComponentOf<HintStrokeGraphic, Scrivio::InkMatch::StrokeGraphic>
{
protected:
    void BuildStrokeMesh(const Scrivio::InkMatch::Stroke& s, VertexHelper& vh) override;
};
