/*
 * Keeps a mesh in local space and emits it through the transform's matrix. Draw calls Rebuild,
 * which refills the mesh only when the dirty flag, the rectangle, the colour or a subclass's own
 * state asks for it, and then EmitMesh, which multiplies the tint into the vertex colours. Because
 * the tint enters at emission, a cross-fade changes the picture without a rebuild. CrossFadeColor
 * runs a coroutine that moves the tint once per frame, with _tween.active telling whether a fade
 * is in progress.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

namespace
{
std::uint8_t ToByte(float channel)
{
    // Clamping comes first because a value past 255 would not fit the byte; 0.5 gives 127.5, which
    // rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Color32 ToColor32(Color color)
{
    return Color32{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

// Members left out of the list take their defaults, so _verticesDirty starts true and the copy's
// first Rebuild fills its mesh. A copy taken during a fade stays at the tint reached so far.
Graphic::Graphic(const Graphic& other)
    : Component(other), color(other.color), material(other.material), raycastTarget(other.raycastTarget),
      _tint(other._tint)
{
    // The copy builds its own mesh and runs no tween of the original.
}

void Graphic::Rebuild()
{
    const Rect r = transform().rect();
    if (!_verticesDirty && r == _builtRect && color == _builtColor && !HasChangedSinceRebuild())
        return;
    _mesh.Clear();
    OnPopulateMesh(_mesh);
    _builtRect = r;
    _builtColor = color;
    // Cleared after OnPopulateMesh, so marking the mesh dirty while filling it has no effect,
    // whereas a call from OnRebuilt asks for another rebuild.
    _verticesDirty = false;
    ++_rebuildCount;
    OnRebuilt();
}

void Graphic::OnPopulateMesh(VertexHelper& vh)
{
    const Rect r = transform().rect();
    // Corners run bottom-left, top-left, top-right, bottom-right; v is 1 at the bottom because
    // texture rows count downwards while local y goes up.
    vh.AddUIVertexQuad({UIVertex{{r.xMin(), r.yMin()}, color, {0.0f, 1.0f}},
        UIVertex{{r.xMin(), r.yMax()}, color, {0.0f, 0.0f}}, UIVertex{{r.xMax(), r.yMax()}, color, {1.0f, 0.0f}},
        UIVertex{{r.xMax(), r.yMin()}, color, {1.0f, 1.0f}}});
}

void Graphic::SetTint(Color tint)
{
    _tint = tint;
    _tween.active = false;
    if (_tweenRoutine)
    {
        StopCoroutine(_tweenRoutine);
        _tweenRoutine = {};
    }
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
{
    Color target = targetColor;
    if (!useAlpha)
        target.a = _tint.a;
    SetTint(_tint); // stops a running tween, keeping the tint where it is
    // Written as a negation so that a NaN duration also finishes at once; AdvanceTween divides by
    // the duration and relies on it being positive.
    if (!(duration > 0.0f) || !gameObject() || !gameObject()->activeInHierarchy() || !gameObject()->scene() ||
        !gameObject()->scene()->isLoaded())
    {
        _tint = target;
        return;
    }
    // Filled in before the coroutine starts, since RunTween tests _tween.active before its first
    // wait.
    _tween = Tween{true, _tint, target, duration, 0.0f, ignoreTimeScale};
    _tweenRoutine = StartCoroutine(RunTween());
    if (!_tweenRoutine && _tween.active)
    {
        // No scheduler could take the routine: finish at once rather than hang half-way.
        _tint = target;
        _tween.active = false;
    }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    CrossFadeColor(_tint.WithAlpha(alpha), duration, ignoreTimeScale, true);
}

Routine Graphic::RunTween()
{
    while (_tween.active)
    {
        co_await WaitForFrame();
        AdvanceTween(_tween.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

void Graphic::AdvanceTween(float seconds)
{
    if (!_tween.active)
        return;
    _tween.elapsed += std::max(0.0f, seconds);
    const float t = std::clamp(_tween.elapsed / _tween.duration, 0.0f, 1.0f);
    _tint = Color::Lerp(_tween.from, _tween.to, t);
    if (t >= 1.0f)
    {
        // Assigned outright so the fade ends on the exact target, free of interpolation rounding.
        _tint = _tween.to;
        _tween.active = false;
        _tweenRoutine = {};
    }
}

void Graphic::OnDisable()
{
    if (_tween.active)
    {
        _tint = _tween.to;
        _tween.active = false;
    }
    _tweenRoutine = {}; // deactivation ends the routine
}

bool Graphic::Raycast(Vector2 screenPoint) const
{
    return transform().ContainsCanvasPoint(screenPoint);
}

void Graphic::Draw(GraphicDrawContext& context)
{
    Rebuild();
    EmitMesh(context, _mesh, mainTexture());
}

void Graphic::EmitMesh(GraphicDrawContext& context, const VertexHelper& vh, const Texture& texture) const
{
    const auto& source = vh.vertices();
    const auto& indices = vh.indices();
    if (source.empty() || indices.empty())
        return;
    const Matrix m = transform().localToWorldMatrix();
    // Vertices go straight into the frame's list; indices are rebased on it.
    thread_local std::vector<DrawVertex> vertices;
    // The buffer outlives the call, so its capacity is reused by later graphics on the same
    // thread.
    vertices.clear();
    vertices.reserve(source.size());
    for (const UIVertex& v : source)
    {
        const Vector2 p = m.MultiplyPoint(v.position);
        vertices.push_back(DrawVertex{p.x, p.y, ToColor32(v.color * _tint), std::clamp(v.uv.x, 0.0f, 1.0f),
            std::clamp(v.uv.y, 0.0f, 1.0f)});
    }
    context.list.AddTriangles(texture, vertices, indices, context.clip);
}
