#pragma once
/// The three callbacks of a drawing field that a drawer mirrors: added on the
/// drawer's first frame, removed when it is destroyed, so a field that outlives
/// its drawer never calls into freed memory.

#include <utility>
#include <vector>

#include "recognition/components/GlyphDrawInput.h"

template <class Drawer>
class DrawerSubscription
{
public:
    /// Adds the drawer's OnGlyphCast, OnStrokeDraw and OnPointDraw to `input`.
    void Subscribe(Scrivio::InkMatch::GlyphDrawInput& input, Drawer& drawer)
    {
        using namespace Scrivio::InkMatch;
        _cast = input.OnGlyphCast().Add([&drawer](int index, GlyphMatchPtr match) { drawer.OnGlyphCast(index, std::move(match)); });
        _stroke = input.OnStrokeDraw().Add([&drawer](const StrokeArray* strokes) { drawer.OnStrokeDraw(strokes); });
        _point = input.OnPointDraw().Add([&drawer](const std::vector<Vec2>* points) { drawer.OnPointDraw(points); });
    }

    /// Removes what Subscribe added; does nothing without an input.
    void Unsubscribe(Scrivio::InkMatch::GlyphDrawInput* input)
    {
        if (!input)
            return;
        input->OnGlyphCast().Remove(_cast);
        input->OnStrokeDraw().Remove(_stroke);
        input->OnPointDraw().Remove(_point);
    }

private:
    using HandlerId = Scrivio::InkMatch::CallbackList<>::HandlerId;
    HandlerId _cast = 0;
    HandlerId _stroke = 0;
    HandlerId _point = 0;
};
