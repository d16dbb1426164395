/*
 * Checks that a pet's animation turns track time into mesh corners, and that tracks report
 * completion correctly. SetAnimation puts a named animation on a track, Advance moves its time and
 * may call completion listeners, and a rebuild then bakes the pose into the vertices. Most
 * expected positions are worked out by hand from sine waves at a quarter cycle, where the value is
 * at its peak. The last test lets scene frames do the advancing, to compare the pet's own time
 * scale with the game's.
 */
#include "platform/anim/SkeletonGraphic.h"

#include "platform/engine/EngineCore.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// A headless scene for the tests below.
class PetScene : public HeadlessSceneTest
{
};

namespace
{
/// Corner positions of the current mesh (after a rebuild).
std::vector<Vector2> Corners(SkeletonGraphic& pet)
{
    // Advancing changes only the pose, so the mesh has to be rebuilt before its vertices are read.
    pet.Rebuild();
    std::vector<Vector2> out;
    for (const UIVertex& v : pet.mesh().vertices())
        out.push_back(v.position);
    return out;
}

// Averages the four corners of one quad. Parts are laid out one after another, so part k starts at
// index 4k; the caller must make sure that four corners exist from there on.
Vector2 Centre(const std::vector<Vector2>& corners, int first = 0)
{
    Vector2 sum;
    for (int i = first; i < first + 4; ++i)
        sum += corners[static_cast<std::size_t>(i)];
    return sum * 0.25f;
}

/// A pet on a free-standing object, 200 × 100 units centred on its pivot,
/// knowing one hand-checkable animation.
struct Pet
{
    // Must stay declared before the graphic: members are initialised in declaration order, and the
    // next one calls AddComponent on this object.
    GameObject object{"Fish"};
    SkeletonGraphic* graphic = object.AddComponent<SkeletonGraphic>();
    Pet()
    {
        object.transform().sizeDelta = {200.0f, 100.0f};
        PetAnimation wiggle{"wiggle", 2.0f};
        wiggle.bobAmplitude = 10.0f;
        wiggle.swayDegrees = 90.0f;
        wiggle.squash = 0.5f;
        // Half a squash wave per animation cycle, so a quarter of the cycle reaches the angle pi/4
        // instead of pi/2. This keeps the squash apart from the bob and sway, which are at their
        // peaks there.
        wiggle.squashCycles = 0.5f;
        graphic->AnimationState().animations.push_back(wiggle);
    }
};
} // namespace

// The pose must live in the vertices alone. If it were written to the transform, it would disturb
// the layout and pile up from frame to frame, which the last three checks rule out.
TEST(SkeletonGraphic, PoseMovesTheMeshNotTheTransform)
{
    Pet pet;
    std::vector<Vector2> rest = Corners(*pet.graphic);
    ASSERT_EQ(rest.size(), 4u);
    EXPECT_EQ(rest[0], Vector2(-100.0f, -50.0f));
    EXPECT_EQ(rest[2], Vector2(100.0f, 50.0f));

    ASSERT_NE(pet.graphic->AnimationState().SetAnimation(0, "wiggle", true), nullptr);
    // Quarter of the 2 s cycle: bob = 10 sin(pi/2) = 10, sway = 90 degrees,
    // squash s = 0.5 sin(pi/4): width x (1 + s), height x (1 - s).
    pet.graphic->Advance(0.5f);
    const std::vector<Vector2> moved = Corners(*pet.graphic);
    const float s = 0.5f * std::sin(3.14159265f / 4.0f);
    // Squash and sway act around the pivot at the quad's centre, so they leave the centre in place
    // and only the bob of 10 shifts it.
    EXPECT_NEAR(Centre(moved).x, 0.0f, 1e-3f);
    EXPECT_NEAR(Centre(moved).y, 10.0f, 1e-3f);
    // Bottom-left (-100, -50) squashed to (-100(1+s), -50(1-s)), turned 90 degrees: (50(1-s), -100(1+s)), bobbed up 10.
    EXPECT_NEAR(moved[0].x, 50.0f * (1.0f - s), 1e-3f);
    // The order shows here: squash first, then the turn, then the bob. Turning (x, y) by 90
    // degrees gives (-y, x), so the stretched width ends up in y.
    EXPECT_NEAR(moved[0].y, -100.0f * (1.0f + s) + 10.0f, 1e-3f);

    EXPECT_EQ(pet.object.transform().localScale, Vector3::one());
    EXPECT_EQ(pet.object.transform().localRotation, 0.0f);
    EXPECT_EQ(pet.object.transform().anchoredPosition, Vector2::zero());
}

TEST(SkeletonGraphic, PartsTakeTheirShareAndLag)
{
    Pet pet;
    // The last two numbers of a part are its share of the motion and its lag in cycles. Rock and
    // tail cover the same right half, so their different results come from those two numbers
    // alone.
    pet.graphic->parts = {
        SkeletonPart{"body", Rect(0.0f, 0.0f, 0.5f, 1.0f), Rect(0.0f, 0.0f, 0.5f, 1.0f), 1.0f, 0.0f},
        SkeletonPart{"rock", Rect(0.5f, 0.0f, 0.5f, 1.0f), Rect(0.5f, 0.0f, 0.5f, 1.0f), 0.0f, 0.0f},
        SkeletonPart{"tail", Rect(0.5f, 0.0f, 0.5f, 1.0f), Rect(0.5f, 0.0f, 0.5f, 1.0f), 1.0f, 0.25f},
    };
    PetAnimation bob{"bob", 1.0f};
    bob.bobAmplitude = 20.0f;
    pet.graphic->AnimationState().animations.push_back(bob);
    pet.graphic->AnimationState().SetAnimation(0, "bob", true);
    // A quarter of the 1 s cycle: the body is at 20 * sin(pi/2) = 20. The tail, 0.25 behind, is at
    // phase 0 and so at 20 * sin(0) = 0.
    pet.graphic->Advance(0.25f);
    const std::vector<Vector2> corners = Corners(*pet.graphic);
    ASSERT_EQ(corners.size(), 12u);
    EXPECT_NEAR(Centre(corners, 0).y, 20.0f, 1e-3f) << "body at the top of its bob";
    EXPECT_NEAR(Centre(corners, 4).y, 0.0f, 1e-3f) << "weight 0 stands still";
    EXPECT_NEAR(Centre(corners, 8).y, 0.0f, 1e-3f) << "a quarter cycle behind: still at rest";
    // The right half of a 200 wide pet runs from 0 to 100, so its centre is at 50.
    EXPECT_NEAR(Centre(corners, 4).x, 50.0f, 1e-3f);
    // Index 6 is the second part, which starts at 4, plus 2 for its top right corner.
    const UIVertex rockTopRight = pet.graphic->mesh().GetUIVertex(6);
    EXPECT_EQ(rockTopRight.uv, Vector2(1.0f, 0.0f));
    EXPECT_EQ(pet.graphic->mesh().GetUIVertex(4).uv, Vector2(0.5f, 1.0f));
}

// A refused request returns null, logs an error and leaves the current track as it was. Callers
// must therefore check the result before they use the entry.
TEST(SkeletonGraphic, UnknownAnimationOrTrackIsRefused)
{
    LogCapture log;
    Pet pet;
    TrackEntry* swim = pet.graphic->AnimationState().SetAnimation(0, "swim", true);
    ASSERT_NE(swim, nullptr);
    EXPECT_EQ(pet.graphic->AnimationState().SetAnimation(0, "fly", true), nullptr);
    // Valid tracks run from 0 to kMaxTracks - 1, so the limit itself is the first index refused at
    // the top, just as -1 is at the bottom.
    EXPECT_EQ(pet.graphic->AnimationState().SetAnimation(PetAnimationState::kMaxTracks, "idle", true), nullptr);
    EXPECT_EQ(pet.graphic->AnimationState().SetAnimation(-1, "idle", true), nullptr);
    ASSERT_NE(pet.graphic->AnimationState().GetCurrent(0), nullptr);
    EXPECT_EQ(pet.graphic->AnimationState().GetCurrent(0)->animationName, "swim") << "the track keeps playing";
    EXPECT_TRUE(log.Contains("ERROR: Pet animation: no animation \"fly\""));
    EXPECT_TRUE(log.Contains("ERROR: Pet animation: no track 4"));
    for (const char* name : {"idle", "swim", "happy"})
        EXPECT_NE(pet.graphic->AnimationState().FindAnimation(name), nullptr) << name;
}

// Both ways to hear a completion are covered: the listener shared by the whole state and the
// callback on a single entry. A one-shot animation reports once, a looping one at the end of every
// loop.
TEST(SkeletonGraphic, CompletionOnceAtTheEndOrAtEveryLoop)
{
    Pet pet;
    PetAnimationState& state = pet.graphic->AnimationState();
    std::vector<std::string> heard;
    state.Complete.AddListener([&](const TrackEntry& e) { heard.push_back(e.animationName); });

    TrackEntry* once = state.SetAnimation(0, "happy", false); // 0.8 s
    int ownCalls = 0;
    once->onComplete = [&](const TrackEntry&) { ++ownCalls; };
    // Seven steps reach 0.7 s, just short of the end at 0.8 s.
    for (int i = 0; i < 7; ++i)
        pet.graphic->Advance(0.1f);
    EXPECT_EQ(ownCalls, 0);
    pet.graphic->Advance(0.1f);
    // A further second past the end must not report again, as the finished entry stays on its
    // track.
    pet.graphic->Advance(1.0f);
    EXPECT_EQ(ownCalls, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"happy"}));
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());

    heard.clear();
    state.SetAnimation(1, "swim", true); // 1 s loops
    // 2.5 s cross the loop ends at 1 s and 2 s. The finished entry on track 0 advances too and
    // must stay silent.
    pet.graphic->Advance(2.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"swim", "swim"}));
}

// The listener replaces the track's entry while Advance is still working on it. Advance has to
// notice the change and stop reporting for the old entry.
TEST(SkeletonGraphic, ACompletionListenerMayChainTheNextAnimation)
{
    Pet pet;
    PetAnimationState& state = pet.graphic->AnimationState();
    int completions = 0;
    state.Complete.AddListener([&](const TrackEntry& e) {
        ++completions;
        if (e.animationName == "happy")
            state.SetAnimation(e.trackIndex, "idle", true);
    });
    state.SetAnimation(0, "happy", true);
    // Loop ends lie at 0.8, 1.6 and 2.4 s, so going on with the old entry would count three
    // completions. The rest of the step is dropped as well: idle starts at time 0, not at 2.2.
    pet.graphic->Advance(3.0f); // several loops of happy in one step: only the first counts
    EXPECT_EQ(completions, 1);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animationName, "idle");
    EXPECT_EQ(state.GetCurrent(0)->trackTime, 0.0f);
}

// Two time scales are involved: the pet's own timeScale and the engine's global one. The second
// pet ignores the global one through unscaledTime.
TEST_F(PetScene, TimeScaleZeroFreezesThePet)
{
    SkeletonGraphic* pet = nullptr;
    SkeletonGraphic* realTime = nullptr;
    Load([&](Scene& scene) {
        for (auto* slot : {&pet, &realTime})
        {
            GameObject* o = scene.CreateGameObject("Pet");
            o->transform().sizeDelta = {300.0f, 200.0f};
            *slot = o->AddComponent<SkeletonGraphic>();
            (*slot)->startingAnimation = "swim";
        }
        realTime->unscaledTime = true;
    });
    ASSERT_NE(pet->AnimationState().GetCurrent(0), nullptr) << "the starting animation plays on track 0";
    StepFrames(10);
    const std::vector<Vector2> before = Corners(*pet);
    const float time = pet->AnimationState().GetCurrent(0)->trackTime;
    EXPECT_NEAR(time, 10.0f / 60.0f, 1e-5f);

    pet->timeScale = 0.0f;
    // Read after Corners has rebuilt the mesh. Corners calls Rebuild again before the comparison,
    // so an equal count also shows that a rebuild with nothing changed is not counted.
    const int rebuilds = pet->rebuildCount();
    StepFrames(30);
    EXPECT_EQ(Corners(*pet), before) << "frozen in its pose";
    EXPECT_EQ(pet->rebuildCount(), rebuilds) << "nothing to rebuild while frozen";
    EXPECT_EQ(pet->AnimationState().GetCurrent(0)->trackTime, time);

    pet->timeScale = 1.0f;
    StepFrames(5);
    EXPECT_NE(Corners(*pet), before) << "swims on when the time scale is back";

    // The game's time scale freezes scaled pets but not real-time ones.
    Time::SetTimeScale(0.0f);
    const float scaledTime = pet->AnimationState().GetCurrent(0)->trackTime;
    const float realTimeBefore = realTime->AnimationState().GetCurrent(0)->trackTime;
    StepFrames(6);
    EXPECT_EQ(pet->AnimationState().GetCurrent(0)->trackTime, scaledTime);
    // Six frames of 1/60 s are 0.1 s.
    EXPECT_NEAR(realTime->AnimationState().GetCurrent(0)->trackTime, realTimeBefore + 0.1f, 1e-5f);
}
