#pragma once
/// SkeletonGraphic: the pet animation graphic, a small stand-in for skeletal
/// animation. It draws a picture (or a few parts cut from one picture) on
/// its rectangle and moves it with the procedural animations of its
/// AnimationState (bob, sway, squash, hop). The motion deforms the mesh
/// only: the object's transform stays free for the game (a swimming pet
/// moves and mirrors its object while it wiggles).
///
/// Time: every frame the tracks advance by the frame time × `timeScale`
/// (scaled time, or real time with `unscaledTime`); a time scale of 0
/// freezes the pet in its current pose.

#include "platform/engine/Rect.h"
#include "platform/anim/PetAnimationState.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <vector>

/// A piece of the picture with its own place and its own share of the motion.
struct SkeletonPart
{
    std::string name;
    /// Where the part sits, in fractions of the graphic's rectangle (y up).
    Rect area{0.0f, 0.0f, 1.0f, 1.0f};
    /// Which part of the sprite it shows, in fractions of the sprite (v down, like Sprite::uvRect).
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    /// How much of the pose the part takes: 0 stands still, 1 follows fully.
    float motionWeight = 1.0f;
    /// How far the part trails behind, as a fraction of a cycle (a tail lags the body).
    float phaseLag = 0.0f;
};

class SkeletonGraphic : public ComponentOf<SkeletonGraphic, Graphic>
{
public:
    /// The picture; none draws the material's texture (or a plain colour).
    Sprite sprite;
    /// The pieces drawn, in order; none draws the whole picture as one piece.
    std::vector<SkeletonPart> parts;
    /// Multiplies the frame time; 0 freezes the animation (negative counts as 0).
    float timeScale = 1.0f;
    /// Count real time instead of scaled time.
    bool unscaledTime = false;
    /// Played on track 0 when the graphic is created (empty: nothing).
    std::string startingAnimation;
    bool startingLoop = true;

    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic&) = default;
    SkeletonGraphic& operator=(const SkeletonGraphic&) = delete;

    PetAnimationState& AnimationState() { return _state; }
    const PetAnimationState& AnimationState() const { return _state; }

    /// Advances the animation by `seconds` × timeScale, as one frame does.
    void Advance(float seconds);

    Texture mainTexture() const override;

protected:
    void Awake() override;
    void Update() override;
    void OnPopulateMesh(VertexHelper& vh) override;
    /// Any playing track can move the mesh.
    bool HasChangedSinceRebuild() const override { return _poseChanged; }
    void OnRebuilt() override { _poseChanged = false; }

private:
    void AddPart(VertexHelper& vh, const SkeletonPart& part, const Rect& rect) const;

    PetAnimationState _state;
    bool _poseChanged = true;
};
