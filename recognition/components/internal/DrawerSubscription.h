#pragma once
/// The three events of a drawing field that a drawer mirrors: subscribed on the
/// drawer's first frame and ended with the drawer, so a field that outlives its
/// drawer never calls into freed memory.

#include <utility>
#include <vector>

#include "platform/event/Event.h"
#include "recognition/components/GlyphDrawInput.h"

template <class Drawer>
class DrawerSubscription
{
public:
    /// Subscribes the drawer's OnGlyphCast, OnStrokeDraw and OnPointDraw to `input`
    /// (ending what an earlier call subscribed).
    void Subscribe(Scrivio::InkMatch::GlyphDrawInput& input, Drawer& drawer)
    {
        using namespace Scrivio::InkMatch;
        _cast = input.OnGlyphCast().Subscribe([&drawer](int index, GlyphMatchPtr match) { drawer.OnGlyphCast(index, std::move(match)); });
        _stroke = input.OnStrokeDraw().Subscribe([&drawer](const StrokeArray* strokes) { drawer.OnStrokeDraw(strokes); });
        _point = input.OnPointDraw().Subscribe([&drawer](const std::vector<Vec2>* points) { drawer.OnPointDraw(points); });
    }

private:
    EventSubscription _cast;
    EventSubscription _stroke;
    EventSubscription _point;
};
