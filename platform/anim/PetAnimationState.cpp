/*
 * Runs up to four procedural animations side by side and combines them into one pose. SetAnimation
 * fills a track's slot with a fresh entry, Update moves the entries' clocks and raises
 * completions, and Pose turns the same clocks into offset, rotation and scale without changing
 * them. Setting or clearing a track also bumps its generation counter, which is how Update notices
 * that a listener changed the track being reported.
 */
#include "platform/anim/PetAnimationState.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
/// A step that spans more loops than this raises only this many completions
/// (a stalled frame must not call listeners hundreds of times).
constexpr int kMaxCompletionsPerStep = 8;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
} // namespace

std::vector<PetAnimation> BuiltInPetAnimations()
{
    // Gentle motions for a fish-tank pet; amplitudes in canvas units of the
    // 1536 × 2048 reference canvas, where a pet is about 300 units wide.
    PetAnimation idle{"idle", 2.0f};
    idle.bobAmplitude = 6.0f;
    idle.swayDegrees = 2.0f;
    idle.squash = 0.02f;

    PetAnimation swim{"swim", 1.0f};
    swim.bobAmplitude = 4.0f;
    swim.swayDegrees = 8.0f;
    swim.squash = 0.05f;
    swim.squashCycles = 2.0f;

    PetAnimation happy{"happy", 0.8f};
    happy.hopHeight = 30.0f;
    happy.hopCycles = 2.0f;
    happy.squash = 0.1f;
    happy.squashCycles = 2.0f;

    return {idle, swim, happy};
}

// The tracks bring their own onComplete callbacks along, so the copy calls them too.
PetAnimationState::PetAnimationState(const PetAnimationState& other)
    : animations(other.animations), _tracks(other._tracks), _generation(other._generation)
{
}

const PetAnimation* PetAnimationState::FindAnimation(std::string_view name) const
{
    for (const PetAnimation& a : animations)
        if (a.name == name)
            return &a;
    return nullptr;
}

TrackEntry* PetAnimationState::SetAnimation(int trackIndex, std::string_view name, bool loop)
{
    if (trackIndex < 0 || trackIndex >= kMaxTracks)
    {
        Log::Error("Pet animation: no track " + std::to_string(trackIndex) + " for \"" + std::string(name) + "\"");
        return nullptr;
    }
    const PetAnimation* animation = FindAnimation(name);
    if (!animation)
    {
        Log::Error("Pet animation: no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    TrackEntry entry;
    entry.trackIndex = trackIndex;
    entry.animationName = animation->name;
    entry.loop = loop;
    // cycleSeconds is above zero, which the divisions in Update and Pose rely on.
    entry.animationEnd = animation->cycleSeconds();
    const auto index = static_cast<std::size_t>(trackIndex);
    _tracks[index] = std::move(entry);
    ++_generation[index];
    return &*_tracks[index];
}

TrackEntry* PetAnimationState::GetCurrent(int trackIndex)
{
    if (trackIndex < 0 || trackIndex >= kMaxTracks || !_tracks[static_cast<std::size_t>(trackIndex)])
        return nullptr;
    return &*_tracks[static_cast<std::size_t>(trackIndex)];
}

const TrackEntry* PetAnimationState::GetCurrent(int trackIndex) const
{
    return const_cast<PetAnimationState*>(this)->GetCurrent(trackIndex);
}

void PetAnimationState::ClearTrack(int trackIndex)
{
    if (trackIndex < 0 || trackIndex >= kMaxTracks)
        return;
    _tracks[static_cast<std::size_t>(trackIndex)].reset();
    ++_generation[static_cast<std::size_t>(trackIndex)];
}

void PetAnimationState::ClearTracks()
{
    for (int i = 0; i < kMaxTracks; ++i)
        ClearTrack(i);
}

void PetAnimationState::Update(float deltaSeconds)
{
    // The negated test turns NaN away too.
    if (!(deltaSeconds > 0.0f) || std::isinf(deltaSeconds))
        return;
    // A listener may fill a later track during this loop; its new entry then already advances by
    // this step.
    for (int i = 0; i < kMaxTracks; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        if (!_tracks[index])
            continue;
        TrackEntry& entry = *_tracks[index];
        const float step = deltaSeconds * std::max(entry.timeScale, 0.0f);
        if (!(step > 0.0f))
            continue;
        const float end = entry.animationEnd;
        const float before = entry.trackTime;
        entry.trackTime += step;
        int completions = 0;
        // Counts the cycle ends crossed: with an end of 2, going from 1.5 to 4.5 gives floor(2.25)
        // - floor(0.75) = 2. A non-looping entry completes only in the step that crosses its end,
        // though its time keeps growing.
        if (entry.loop)
            completions = static_cast<int>(std::floor(entry.trackTime / end) - std::floor(before / end));
        else if (before < end && entry.trackTime >= end)
            completions = 1;
        completions = std::min(completions, kMaxCompletionsPerStep);

        // A listener may empty or refill the slot, so the loop stops once the generation moves;
        // RaiseComplete needs a filled slot.
        const std::uint64_t generation = _generation[index];
        for (int c = 0; c < completions && _generation[index] == generation; ++c)
            RaiseComplete(i);
    }
}

void PetAnimationState::RaiseComplete(int trackIndex)
{
    const auto index = static_cast<std::size_t>(trackIndex);
    // Listeners get a copy: they may replace or clear the track they hear about.
    const TrackEntry snapshot = *_tracks[index];
    const std::uint64_t generation = _generation[index];
    if (snapshot.onComplete)
        snapshot.onComplete(snapshot);
    // When the entry's own callback changed the track, the shared event is not raised for the old
    // entry.
    if (_generation[index] == generation)
        Complete.Invoke(snapshot);
}

PetPose PetAnimationState::Pose(float phaseLag) const
{
    PetPose pose;
    for (const std::optional<TrackEntry>& slot : _tracks)
    {
        if (!slot)
            continue;
        const PetAnimation* a = FindAnimation(slot->animationName);
        if (!a)
            continue;
        const float end = slot->animationEnd;
        // A loop wraps, while a finished single play holds its last pose. At 2.5 seconds of a
        // looping 2 second cycle, time is 0.5 and phase 0.25; a lag of 0.1 makes it 0.15.
        const float time = slot->loop ? std::fmod(slot->trackTime, end) : std::min(slot->trackTime, end);
        const float phase = time / end - phaseLag;
        const float squash = a->squash * std::sin(kTwoPi * a->squashCycles * phase);
        // Hops use pi, not two pi, because |sin| peaks once per half period, so hopCycles counts
        // hops.
        pose.offset.y += a->bobAmplitude * std::sin(kTwoPi * a->bobCycles * phase) +
                         a->hopHeight * std::fabs(std::sin(std::numbers::pi_v<float> * a->hopCycles * phase));
        pose.rotation += a->swayDegrees * std::sin(kTwoPi * a->swayCycles * phase);
        pose.scale = pose.scale * Vector2(1.0f + squash, 1.0f - squash);
    }
    return pose;
}
