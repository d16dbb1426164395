/*
 * Draws a picture as one or more quads deformed by the combined pose of the animation tracks.
 * Update hands the frame time to Advance, which moves the tracks and marks the pose as changed;
 * OnPopulateMesh then has AddPart place each part's corners from the current pose.
 */
#include "platform/anim/SkeletonGraphic.h"

#include "platform/engine/Time.h"

#include <array>
#include <cmath>
#include <numbers>

void SkeletonGraphic::Awake()
{
    if (!startingAnimation.empty())
        _state.SetAnimation(0, startingAnimation, startingLoop);
    _poseChanged = true;
}

void SkeletonGraphic::Update()
{
    Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonGraphic::Advance(float seconds)
{
    const float scale = timeScale > 0.0f && std::isfinite(timeScale) ? timeScale : 0.0f;
    const float step = seconds * scale;
    // Leaving before the flag is set means a frozen pet reports no change to its mesh.
    if (!(step > 0.0f) || std::isinf(step))
        return;
    _state.Update(step);
    _poseChanged = true;
}

Texture SkeletonGraphic::mainTexture() const
{
    return sprite.valid() ? sprite.texture : material.mainTexture;
}

void SkeletonGraphic::OnPopulateMesh(VertexHelper& vh)
{
    const Rect rect = transform().rect();
    if (parts.empty())
        AddPart(vh, SkeletonPart{}, rect);
    for (const SkeletonPart& part : parts)
        AddPart(vh, part, rect);
}

void SkeletonGraphic::AddPart(VertexHelper& vh, const SkeletonPart& part, const Rect& rect) const
{
    // Each part asks for its own pose because its lag may differ.
    const PetPose pose = _state.Pose(part.phaseLag);
    const float w = part.motionWeight;
    // The weight blends the scale towards 1, not 0: a pose scale of 1.1 at weight 0.5 gives 1.05.
    const Vector2 scale{1.0f + (pose.scale.x - 1.0f) * w, 1.0f + (pose.scale.y - 1.0f) * w};
    const float radians = pose.rotation * w * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vector2 offset = pose.offset * w;
    const Vector2 centre = rect.center();

    const float x0 = rect.x + part.area.x * rect.width;
    const float y0 = rect.y + part.area.y * rect.height;
    const float x1 = x0 + part.area.width * rect.width;
    const float y1 = y0 + part.area.height * rect.height;
    // The part's texture rectangle inside the sprite's (v grows downward).
    const Rect uv = sprite.valid() ? sprite.uvRect : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    const float u0 = uv.x + part.uvRect.x * uv.width;
    const float u1 = u0 + part.uvRect.width * uv.width;
    const float v0 = uv.y + part.uvRect.y * uv.height;
    const float v1 = v0 + part.uvRect.height * uv.height;

    // Squash, then sway, about the graphic's centre; then bob and hop.
    const auto place = [&](float x, float y) {
        // Parts turn about the graphic's centre, not their own, so neighbours with equal weight
        // and lag stay joined.
        const Vector2 d = Vector2(x, y) - centre;
        const Vector2 scaled = d * scale;
        return centre + Vector2(c * scaled.x - s * scaled.y, s * scaled.x + c * scaled.y) + offset;
    };
    // Bottom corners take v1 and top corners v0, since y grows upward but v downward.
    vh.AddUIVertexQuad({UIVertex{place(x0, y0), color, {u0, v1}}, UIVertex{place(x0, y1), color, {u0, v0}},
                        UIVertex{place(x1, y1), color, {u1, v0}}, UIVertex{place(x1, y0), color, {u1, v1}}});
}
