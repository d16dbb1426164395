#pragma once
/// PetAnimationState: the tracks of a SkeletonGraphic. Each track plays one
/// named procedural animation (a PetAnimation: bob, sway, squash, hop), once
/// or looping; tracks play together and their motions add up. The graphic
/// advances the state every frame by its frame time × its time scale.
///
///     pet->AnimationState().SetAnimation(0, "swim", true);
///     pet->AnimationState().Complete.AddListener([](const TrackEntry& e) { ... });

#include "platform/engine/Vector2.h"
#include "platform/engine/util/Event.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A named procedural motion over one cycle of `duration` seconds. Each
/// motion is a sine over the cycle; the "cycles" fields say how many periods
/// fit in one cycle (whole numbers end the cycle at rest).
struct PetAnimation
{
    std::string name;
    /// Seconds of one cycle (0 or less counts as 1).
    float duration = 1.0f;
    /// Up-down offset in canvas units.
    float bobAmplitude = 0.0f;
    float bobCycles = 1.0f;
    /// Rotation about the centre in degrees, counter-clockwise.
    float swayDegrees = 0.0f;
    float swayCycles = 1.0f;
    /// Stretch fraction s: width × (1 + s), height × (1 − s).
    float squash = 0.0f;
    float squashCycles = 1.0f;
    /// Height of hops in canvas units (|sin|, always upward).
    float hopHeight = 0.0f;
    float hopCycles = 1.0f;

    /// The seconds of one cycle actually used.
    float cycleSeconds() const { return duration > 0.0f ? duration : 1.0f; }
};

/// The animations every pet knows: "idle", "swim" and "happy".
std::vector<PetAnimation> BuiltInPetAnimations();

/// The combined motion of all tracks at one moment, about the graphic's centre.
struct PetPose
{
    /// Canvas units.
    Vector2 offset;
    /// Degrees, counter-clockwise.
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
};

/// One animation playing on one track.
struct TrackEntry
{
    int trackIndex = 0;
    std::string animationName;
    bool loop = false;
    /// Seconds played (times the entry's own time scale); not wrapped.
    float trackTime = 0.0f;
    /// Multiplies the graphic's time for this entry.
    float timeScale = 1.0f;
    /// The animation's cycle in seconds.
    float animationEnd = 1.0f;
    /// Called when a cycle ends: at every loop, or once at the end.
    std::function<void(const TrackEntry&)> onComplete;

    /// True once a non-looping entry has played to its end.
    bool IsComplete() const { return !loop && trackTime >= animationEnd; }
};

class PetAnimationState
{
public:
    static constexpr int kMaxTracks = 4;

    /// The animations tracks can play, looked up by name (the built-ins by default).
    std::vector<PetAnimation> animations = BuiltInPetAnimations();
    /// Raised after an entry's own onComplete, with a copy of the entry.
    Event<const TrackEntry&> Complete;

    PetAnimationState() = default;
    /// Copies the animations and the tracks; the Complete listeners stay behind.
    PetAnimationState(const PetAnimationState& other);
    PetAnimationState& operator=(const PetAnimationState&) = delete;

    /// Plays `name` on `trackIndex` from its start, replacing what the track
    /// played (no completion for the replaced entry). Returns the new entry
    /// (valid until the track changes again), or null (logging an error,
    /// changing nothing) for an unknown animation or a track outside 0..kMaxTracks-1.
    TrackEntry* SetAnimation(int trackIndex, std::string_view name, bool loop);
    /// The entry playing on a track, or null.
    TrackEntry* GetCurrent(int trackIndex);
    const TrackEntry* GetCurrent(int trackIndex) const;
    /// Empties one track / every track; the motion stops at once.
    void ClearTrack(int trackIndex);
    void ClearTracks();
    const PetAnimation* FindAnimation(std::string_view name) const;

    /// Advances every track by `deltaSeconds` (negative counts as 0) and
    /// raises the completions that fall within the step, in track order.
    /// Listeners may set or clear tracks.
    void Update(float deltaSeconds);

    /// The combined pose; `phaseLag` (a fraction of each cycle) shows the
    /// pose from that much earlier, for parts that trail behind the body.
    PetPose Pose(float phaseLag = 0.0f) const;

private:
    void RaiseComplete(int trackIndex);

    std::array<std::optional<TrackEntry>, kMaxTracks> _tracks;
    /// Bumped when a track is set or cleared, so Update notices a listener's change.
    std::array<std::uint64_t, kMaxTracks> _generation{};
};
