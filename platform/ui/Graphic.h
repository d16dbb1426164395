#pragma once
/// Graphic: the base of everything a canvas draws (Image, Text, MeshGraphic,
/// the ink ribbons). A graphic has a colour, a material with a main texture,
/// a raycast flag and a mesh that it rebuilds before drawing when something
/// changed. Derive and override OnPopulateMesh to make a custom mesh:
///
///     class Ribbon : public ComponentOf<Ribbon, Graphic>
///     {
///     protected:
///         void OnPopulateMesh(VertexHelper& vh) override { ... vh.AddVert(...); vh.AddTriangle(...); }
///     };
///
/// and call SetVerticesDirty() whenever the data behind the mesh changes
/// (a change of colour or of the rectangle is noticed on its own).
///
/// Besides `color` a graphic has a rendered tint (white by default) that
/// multiplies the vertex colours when drawing; CrossFadeColor tweens it.

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Matrix.h"
#include "platform/engine/Rect.h"
#include "platform/device/DrawList.h"
#include "platform/ui/Material.h"
#include "platform/ui/VertexHelper.h"

#include <optional>

class GraphicsDevice;

/// Where a graphic draws this frame, handed to it by its canvas.
struct GraphicDrawContext
{
    DrawList& list;
    /// The device of the frame (text rasterising); may be null in logic tests.
    GraphicsDevice* device = nullptr;
    /// Window-pixel clip of the enclosing masks; none draws unclipped.
    std::optional<PixelRect> clip;
};

/// Converts a float colour to 8-bit channels (clamped, rounded).
Color32 ToColor32(Color color);

class Graphic : public Component
{
public:
    /// The base colour; the default mesh and Image use it for their vertices.
    Color color = Color::white();
    /// Used when the graphic has no texture of its own (Image without sprite).
    Material material;
    /// When false the pointer passes through this graphic to what is below.
    bool raycastTarget = true;

    /// The texture the mesh is drawn with (the material's by default).
    virtual Texture mainTexture() const { return material.mainTexture; }

    /// Marks the mesh for a rebuild before the next draw.
    void SetVerticesDirty() { _verticesDirty = true; }
    /// True until the mesh is rebuilt.
    bool verticesDirty() const { return _verticesDirty; }
    /// Rebuilds the mesh now if anything changed (the canvas calls it before drawing).
    void Rebuild();
    /// Number of rebuilds so far (statistics and tests).
    int rebuildCount() const { return _rebuildCount; }
    /// The mesh as last built, in local space.
    const VertexHelper& mesh() const { return _mesh; }

    /// The rendered tint that multiplies the vertex colours (white by default).
    Color GetTint() const { return _tint; }
    /// Sets the rendered tint at once and stops a running cross-fade.
    void SetTint(Color tint);
    /// The colour the vertices are drawn with: vertex colour × tint.
    Color renderedColor() const { return color * _tint; }

    /// Tweens the rendered tint to `targetColor` over `duration` seconds,
    /// counting real time when `ignoreTimeScale` (so it runs while the game
    /// is frozen at a time scale of 0) and scaled time otherwise. With
    /// `useAlpha` false the tint keeps its alpha. A duration of 0 or less, or
    /// a graphic that is not active, takes the target at once. A new
    /// cross-fade replaces a running one, starting from the current tint.
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    /// Tweens only the tint's alpha (as CrossFadeColor with the current rgb).
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// True while a cross-fade runs.
    bool isCrossFading() const { return _tween.active; }

    /// True when the mesh never leaves rect(), so a canvas may skip the
    /// graphic when its rectangle is masked away. False by default (custom
    /// meshes and text may draw outside their rectangle).
    virtual bool DrawsWithinRect() const { return false; }

    /// True when the window-pixel point lies on the graphic's rectangle (its
    /// transform's rect, under any rotation and scale).
    virtual bool Raycast(Vector2 screenPoint) const;

    /// Draws the graphic: rebuilds when needed, then emits the mesh with the
    /// main texture through the local-to-window matrix. Text and other
    /// multi-texture graphics override it.
    virtual void Draw(GraphicDrawContext& context);

protected:
    Graphic() = default;
    Graphic(const Graphic& other);

    /// Fills the mesh in local space. The default is one quad over rect() in `color`.
    virtual void OnPopulateMesh(VertexHelper& vh);
    /// Extra state whose change needs a rebuild (the default compares the
    /// rectangle and the colour). Return true to force one.
    virtual bool HasChangedSinceRebuild() const { return false; }
    /// Called after each rebuild (for subclasses that snapshot their state).
    virtual void OnRebuilt() {}

    /// A cross-fade running when the graphic is deactivated jumps to its target.
    void OnDisable() override;

    /// Appends `vh` to the draw list with `texture`, transformed by the
    /// graphic's local-to-window matrix and tinted by the rendered tint.
    void EmitMesh(GraphicDrawContext& context, const VertexHelper& vh, const Texture& texture) const;

private:
    /// Steps the cross-fade once per frame until it ends.
    Routine RunTween();
    /// Moves the cross-fade on by `seconds` and updates the tint.
    void AdvanceTween(float seconds);

    struct Tween
    {
        bool active = false;
        Color from;
        Color to;
        float duration = 0.0f;
        float elapsed = 0.0f;
        bool ignoreTimeScale = true;
    };

    VertexHelper _mesh;
    bool _verticesDirty = true;
    int _rebuildCount = 0;
    Rect _builtRect;
    Color _builtColor;
    Color _tint = Color::white();
    Tween _tween;
    RoutineHandle _tweenRoutine;
};
