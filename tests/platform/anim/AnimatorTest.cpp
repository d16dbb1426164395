/*
 * Plays clips through an animator's states and checks what arrives on the objects: transforms,
 * colours, active flags and events. The tests use the builders to make clips and a controller,
 * give it to an animator, move time on and read the objects back. Those on a loose object call
 * Advance with chosen steps, while the last two let the frame loop of a scene do it. Advance moves
 * the playhead, fires the events it crosses, takes transitions and writes the pose, so after a
 * Play the pose is checked only once an Advance has followed, if need be one of 0.
 */
#include "platform/anim/Animator.h"

#include "platform/engine/EngineCore.h"
#include "platform/ui/Image.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// A headless scene for the tests below.
class AnimatorScene : public HeadlessSceneTest
{
};

namespace
{
/// Records the name-only events it receives; handles those starting with "On".
class EventProbe : public ComponentOf<EventProbe>, public AnimationEventReceiver
{
public:
    // Every name is recorded, but only one starting with "On" is reported as handled. Returning
    // false makes the animator treat the event as having no receiver. The name is copied into a
    // string because the view need not outlive the call.
    bool OnAnimationEvent(std::string_view functionName) override
    {
        received.emplace_back(functionName);
        return functionName.starts_with("On");
    }
    std::vector<std::string> received;
};

/// A one-second clip that scales the animator's object from 0 to 1.
std::shared_ptr<const AnimationClip> Grow(const std::string& name = "Grow", bool loop = false)
{
    // The empty path stands for the animator's own object. The clip lasts one second and runs in a
    // straight line from 0 to 1, so the scale read back equals the position in the clip; many
    // expected values below rest on this.
    return AnimationClip::Builder(name, 1.0f).Loop(loop).Scale("", AnimationCurve::Linear(0, 0, 1, 1)).Build();
}

/// An animator on a free-standing object (no scene), driven with Advance.
struct Rig
{
    // The root must be declared before the animator, because members are initialised in order and
    // the animator is added to the root.
    GameObject root{"Root"};
    Animator* animator = root.AddComponent<Animator>();
    float scale() const { return root.transform().localScale.x; }
};
} // namespace

TEST(Animator, ClipWritesEachPropertyOntoItsTarget)
{
    Rig rig;
    GameObject* star = rig.root.CreateChild("Star");
    Image* starImage = star->AddComponent<Image>();
    GameObject* tip = star->CreateChild("Tip");
    GameObject* badge = rig.root.CreateChild("Badge");
    GameObject* bystander = rig.root.CreateChild("Bystander");

    // Binds the different kinds of property in one clip. Paths start at the animator's object and
    // go down by child name, as in "Star/Tip"; position and colour take one curve per component,
    // and Custom hands the sampled value to a function.
    auto clip = AnimationClip::Builder("Everything", 1.0f)
                    .Scale("", AnimationCurve::Linear(0, 1, 1, 3))
                    .AnchoredPosition("Star", AnimationCurve::Linear(0, 0, 1, 100), AnimationCurve::Constant(0, 1, -20))
                    .Rotation("Star/Tip", AnimationCurve::Linear(0, 0, 1, 90))
                    .Color("Star", AnimationCurve::Constant(0, 1, 0.25f), AnimationCurve::Constant(0, 1, 0.5f),
                           AnimationCurve::Constant(0, 1, 0.75f), AnimationCurve::Linear(0, 1, 1, 0))
                    .Active("Badge", AnimationCurve::Steps({{0, 1}, {0.5f, 0}}))
                    .Custom("Star", AnimationCurve::Linear(0, 0, 1, 1),
                            [](GameObject& o, float v) { o.GetComponent<Image>()->fillAmount = v; })
                    .Build();
    rig.animator->SetController(AnimatorController::Builder().State("All", clip).Build());
    // Half a second is half the clip, so each linear curve stands midway: the scale at 1 + 0.5 * 2
    // = 2, the position at 50 and the rotation at 45 degrees.
    rig.animator->Advance(0.5f);

    EXPECT_FLOAT_EQ(rig.root.transform().localScale.x, 2.0f);
    EXPECT_FLOAT_EQ(rig.root.transform().localScale.y, 2.0f);
    EXPECT_FLOAT_EQ(rig.root.transform().localScale.z, 1.0f) << "z is not part of a 2D scale";
    EXPECT_FLOAT_EQ(star->transform().anchoredPosition.x, 50.0f);
    EXPECT_FLOAT_EQ(star->transform().anchoredPosition.y, -20.0f);
    EXPECT_FLOAT_EQ(tip->transform().localRotation, 45.0f);
    EXPECT_EQ(star->transform().localRotation, 0.0f) << "rotation belongs to the tip only";
    EXPECT_FLOAT_EQ(starImage->color.r, 0.25f);
    EXPECT_FLOAT_EQ(starImage->color.g, 0.5f);
    EXPECT_FLOAT_EQ(starImage->color.b, 0.75f);
    EXPECT_FLOAT_EQ(starImage->color.a, 0.5f);
    EXPECT_FLOAT_EQ(starImage->fillAmount, 0.5f);
    // The step falls to 0 exactly at 0.5, and a step already has its new value at its own time, so
    // the badge is off.
    EXPECT_FALSE(badge->activeSelf());
    // The clip does not name this child, so it must keep its default scale and position.
    EXPECT_EQ(bystander->transform().localScale, Vector3::one());
    EXPECT_EQ(bystander->transform().anchoredPosition, Vector2::zero());
}

TEST(Animator, MissingTargetsAreReportedOnceAndSkipped)
{
    LogCapture log;
    Rig rig;
    rig.root.CreateChild("Plain"); // no Graphic: colour has nothing to write to
    // Two ways to miss a target: no child called "Nobody", and a child that exists but has no
    // colour. The valid binding comes last, so giving up at the first miss would leave the scale
    // at 1.
    auto clip = AnimationClip::Builder("Broken", 1.0f)
                    .Scale("Nobody", AnimationCurve::Constant(0, 1, 5))
                    .Alpha("Plain", AnimationCurve::Constant(0, 1, 0))
                    .Scale("", AnimationCurve::Constant(0, 1, 2))
                    .Build();
    rig.animator->SetController(AnimatorController::Builder().State("S", clip).Build());
    // Five steps run into the same two misses, and each may be logged only once, or a broken clip
    // would fill the log on every frame.
    for (int i = 0; i < 5; ++i)
        rig.animator->Advance(0.1f);
    EXPECT_FLOAT_EQ(rig.scale(), 2.0f) << "the valid binding still applies";
    EXPECT_EQ(log.Count("no target for \"Nobody.localScale.x\""), 1);
    EXPECT_EQ(log.Count("no target for \"Plain.color.a\""), 1);
}

TEST(Animator, PlayRestartsTheStateFromItsStart)
{
    Rig rig;
    // A state may have no clip. It then writes no pose but can still be the state an animator
    // starts in.
    rig.animator->SetController(AnimatorController::Builder().State("Idle", nullptr).State("Grow", Grow()).Build());
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "the first state is the default";

    ASSERT_TRUE(rig.animator->Play("Grow", 0, 0.0f));
    rig.animator->Advance(0.6f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f);

    ASSERT_TRUE(rig.animator->Play("Grow")); // the playing state again
    // Play resets the playhead at once, before any Advance, even for the state that is already
    // playing.
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    rig.animator->Advance(0.1f);
    EXPECT_FLOAT_EQ(rig.scale(), 0.1f);

    ASSERT_TRUE(rig.animator->Play("Grow", 0, 0.5f));
    // A step of 0 writes the pose for the new start time without moving the playhead.
    rig.animator->Advance(0.0f);
    EXPECT_FLOAT_EQ(rig.scale(), 0.5f) << "a start time in normalised units";

    // The playhead goes on to about 5.5 while the pose stays at the end of the clip. Code that
    // waits for a clip to finish can therefore test for a normalised time of 1 or more.
    rig.animator->Advance(5.0f);
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(rig.scale(), 1.0f) << "a clamped clip holds its last pose";
    EXPECT_GT(info.normalizedTime, 1.0f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FALSE(info.loop);
}

TEST(Animator, PlayOfAnUnknownStateOrLayerChangesNothing)
{
    LogCapture log;
    Rig rig;
    rig.animator->SetController(AnimatorController::Builder().State("Grow", Grow()).Build());
    // Playing for 0.3 first lets a wrongly accepted Play show up, as it would put the time back to
    // 0.
    rig.animator->Advance(0.3f);
    EXPECT_FALSE(rig.animator->Play("Shrink"));
    EXPECT_FALSE(rig.animator->Play("Grow", 1));
    EXPECT_FALSE(rig.animator->Play("Grow", -1));
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Grow"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.3f);
    EXPECT_TRUE(log.Contains("WARNING: Animator on \"Root\": no state \"Shrink\""));
    EXPECT_TRUE(log.Contains("no layer 1"));

    // This animator has neither a controller nor an object. Play must return false and the state
    // info must come back empty, so callers need no check beforehand.
    Animator bare;
    EXPECT_FALSE(bare.Play("Anything")) << "no controller";
    EXPECT_TRUE(bare.GetCurrentAnimatorStateInfo(0).name.empty());
}

TEST(Animator, SpeedScalesTheAnimatorAndTheState)
{
    struct Row
    {
        const char* name;
        float animatorSpeed;
        float stateSpeed;
        float expectedScale;
    };
    // The position is step * animator speed * state speed, as in 0.25 * 2 * 1.5 = 0.75. Each speed
    // below 0 counts as 0, so a clip never runs backwards.
    const Row rows[] = {
        {"normal", 1.0f, 1.0f, 0.25f},
        {"animator twice as fast", 2.0f, 1.0f, 0.5f},
        {"state twice as fast", 1.0f, 2.0f, 0.5f},
        {"both multiply", 2.0f, 1.5f, 0.75f},
        {"speed 0 holds the start", 0.0f, 1.0f, 0.0f},
        {"negative speed counts as 0", -1.0f, 1.0f, 0.0f},
        {"negative state speed counts as 0", 1.0f, -3.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Rig rig;
        // The scale starts at 9, so the rows that expect 0 pass only if the start pose was really
        // written.
        rig.root.transform().localScale = Vector3(9, 9, 1);
        rig.animator->SetController(AnimatorController::Builder().State("Grow", Grow(), row.stateSpeed).Build());
        rig.animator->speed = row.animatorSpeed;
        rig.animator->Advance(0.25f);
        EXPECT_FLOAT_EQ(rig.scale(), row.expectedScale);
    }
}

TEST(Animator, SpeedZeroShowsTheFirstPoseWithoutFiringEvents)
{
    // A closed gift box: the state is played at speed 0 and must stand still at its start.
    Rig rig;
    int fired = 0;
    // The curve starts at 0.5, which is neither the default scale of 1 nor 0, so the first pose
    // can be told from an untouched object.
    auto clip = AnimationClip::Builder("Open Gift", 1.0f)
                    .Scale("", AnimationCurve::Linear(0, 0.5f, 1, 1))
                    .Event(0.0f, "Opening", [&] { ++fired; })
                    .Build();
    rig.animator->SetController(AnimatorController::Builder().State("Open Gift", clip).Build());
    rig.animator->speed = 0.0f;
    rig.animator->Play("Open Gift");
    // The animator is advanced but its playhead stays at 0. The event at time 0 must wait for real
    // movement, or it would fire while the box is still closed.
    for (int i = 0; i < 10; ++i)
        rig.animator->Advance(0.1f);
    EXPECT_FLOAT_EQ(rig.scale(), 0.5f);
    EXPECT_EQ(fired, 0);

    rig.animator->speed = 1.0f;
    rig.animator->Play("Open Gift");
    rig.animator->Advance(0.1f);
    EXPECT_EQ(fired, 1) << "the start event fires once the playhead moves";
}

TEST(Animator, EventsFireOncePerCrossingIncludingTheLastFrame)
{
    // 0.25 lands exactly on 0.5 and 1, 0.3 jumps over both, 0.1 adds up rounding errors, and 2
    // crosses the whole clip in one step.
    const float steps[] = {0.25f, 0.3f, 0.1f, 2.0f};
    for (float step : steps)
    {
        SCOPED_TRACE("step " + std::to_string(step));
        Rig rig;
        std::vector<std::string> fired;
        // The events are added out of order on purpose: they must fire by time and not in the
        // order they were added.
        auto clip = AnimationClip::Builder("Pop", 1.0f)
                        .Event(1.0f, "End", [&] { fired.push_back("End"); })
                        .Event(0.0f, "Start", [&] { fired.push_back("Start"); })
                        .Event(0.5f, "Middle", [&] { fired.push_back("Middle"); })
                        .Build();
        rig.animator->SetController(AnimatorController::Builder().State("Pop", clip).Build());
        // Twelve steps go past the end at every step size, the smallest reaching 1.2, so an end
        // event that repeated on a finished clip would be caught.
        for (int i = 0; i < 12; ++i)
            rig.animator->Advance(step);
        EXPECT_EQ(fired, (std::vector<std::string>{"Start", "Middle", "End"}));
    }
}

TEST(Animator, EventAtTheEndFiresOnTheFrameThatReachesIt)
{
    Rig rig;
    int ended = 0;
    auto clip = AnimationClip::Builder("Logo", 1.0f).Event(1.0f, "EndOfLogo", [&] { ++ended; }).Build();
    rig.animator->SetController(AnimatorController::Builder().State("Logo", clip).Build());
    // Fifty-nine frames stop just short of the end. Adding 1/60 sixty times in floats need not
    // give exactly 1, yet the sixtieth frame must fire the event, and the one after it must not
    // fire it again.
    for (int i = 0; i < 59; ++i)
        rig.animator->Advance(1.0f / 60.0f);
    EXPECT_EQ(ended, 0);
    rig.animator->Advance(1.0f / 60.0f);
    EXPECT_EQ(ended, 1);
    rig.animator->Advance(1.0f / 60.0f);
    EXPECT_EQ(ended, 1);
    // Playing it again replays its events.
    rig.animator->Play("Logo");
    rig.animator->Advance(1.5f);
    EXPECT_EQ(ended, 2);
}

TEST(Animator, LoopingStatesWrapAndRepeatTheirEvents)
{
    struct Row
    {
        const char* name;
        float step;
        int steps;
    };
    // Each row covers three seconds in all: 12 * 0.25, 10 * 0.3 and 1 * 3. The beat at 0.5 is thus
    // crossed at 0.5, 1.5 and 2.5, and a single long step must fire it once for each loop it
    // covers.
    const Row rows[] = {
        {"quarter steps over three loops", 0.25f, 12},
        {"uneven steps", 0.3f, 10},
        {"one long step over three loops", 3.0f, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Rig rig;
        int beats = 0;
        auto clip = AnimationClip::Builder("Swim", 1.0f)
                        .Loop()
                        .Scale("", AnimationCurve::Linear(0, 0, 1, 1))
                        .Event(0.5f, "Beat", [&] { ++beats; })
                        .Build();
        rig.animator->SetController(AnimatorController::Builder().State("Swim", clip).Build());
        for (int i = 0; i < row.steps; ++i)
            rig.animator->Advance(row.step);
        EXPECT_EQ(beats, 3);
        const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.loop);
        // The normalised time keeps counting through the loops and is not wrapped. Only the pose
        // uses the part after the whole loops, which is why it is back at the start.
        EXPECT_NEAR(info.normalizedTime, 3.0f, 1e-5f);
        EXPECT_NEAR(rig.scale(), 0.0f, 1e-5f) << "three whole loops end back at the start pose";
    }
    Rig rig;
    rig.animator->SetController(AnimatorController::Builder().State("Swim", Grow("Swim", true)).Build());
    // 1.25 is one whole loop and a quarter, so the pose is that of 0.25.
    rig.animator->Advance(1.25f);
    EXPECT_NEAR(rig.scale(), 0.25f, 1e-6f);
}

TEST(Animator, PlayFromAnEventDropsTheOldStatesRemainingEvents)
{
    Rig rig;
    std::vector<std::string> fired;
    Animator* animator = rig.animator;
    // The callback changes the state while Advance is still working through this clip's events, so
    // Advance has to notice the change before it fires the next one.
    auto first = AnimationClip::Builder("First", 1.0f)
                     .Event(0.2f, "Switch", [&] { fired.push_back("Switch"); animator->Play("Second"); })
                     .Event(0.4f, "Late", [&] { fired.push_back("Late"); })
                     .Build();
    auto second = AnimationClip::Builder("Second", 1.0f)
                      .Scale("", AnimationCurve::Constant(0, 1, 4))
                      .Event(0.0f, "SecondStart", [&] { fired.push_back("SecondStart"); })
                      .Build();
    animator->SetController(AnimatorController::Builder().State("First", first).State("Second", second).Build());
    // The step of 0.5 crosses both 0.2 and 0.4, but the switch at 0.2 ends the first state, so
    // "Late" must not fire. The rest of the step is not passed on: the second state stays at 0,
    // and its start event waits for the next Advance.
    animator->Advance(0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Switch"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Second"));
    EXPECT_FLOAT_EQ(rig.scale(), 4.0f) << "the new state's pose is written in the same step";
    animator->Advance(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Switch", "SecondStart"}));
}

TEST(Animator, NamedEventsGoToTheReceiversOfTheObject)
{
    LogCapture log;
    Rig rig;
    EventProbe* probe = rig.root.AddComponent<EventProbe>();
    // Events without a callback are sent by name to the receivers on the animator's object.
    auto clip = AnimationClip::Builder("Show", 1.0f).Event(0.1f, "OnShown").Event(0.2f, "Unheard").Loop().Build();
    rig.animator->SetController(AnimatorController::Builder().State("Show", clip).Build());
    // The first step crosses 0.1 and 0.2. The second runs from 0.5 to 1.5 and crosses them again
    // in the next loop, at 1.1 and 1.2, which makes four events.
    rig.animator->Advance(0.5f);
    rig.animator->Advance(1.0f);
    EXPECT_EQ(probe->received, (std::vector<std::string>{"OnShown", "Unheard", "OnShown", "Unheard"}));
    // The probe did get "Unheard" but returned false, and that counts as having no receiver. It
    // happened twice and is logged once.
    EXPECT_EQ(log.Count("event \"Unheard\" of clip \"Show\" has no receiver"), 1) << "reported once";
    EXPECT_FALSE(log.Contains("\"OnShown\""));
}

TEST(Animator, BoolTransitions)
{
    LogCapture log;
    Rig rig;
    // A When belongs to the transition written just before it. The any-state transition holds for
    // as long as "show" is false, so it must skip the state it leads to, or "Hidden" would start
    // over on every step.
    auto controller = AnimatorController::Builder()
                          .Bool("show")
                          .State("Hidden", AnimationClip::Builder("Hidden", 0.5f).Scale("", AnimationCurve::Constant(0, 1, 0)).Build())
                          .State("Shown", Grow("Shown"))
                          .Transition("Hidden", "Shown").When("show", true)
                          .AnyStateTransition("Hidden").When("show", false)
                          .Build();
    rig.animator->SetController(controller);
    EXPECT_FALSE(rig.animator->GetBool("show"));

    rig.animator->Advance(0.1f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
    const float hiddenTime = rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    rig.animator->Advance(0.1f);
    EXPECT_GT(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, hiddenTime)
        << "the any-state transition does not restart its own target";

    rig.animator->SetBool("show", true);
    EXPECT_TRUE(rig.animator->GetBool("show"));
    // The transition is taken during this step, and the 0.1 is not given to the new state, which
    // stands at 0. The next step of 0.5 therefore brings the scale to exactly 0.5.
    rig.animator->Advance(0.1f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f) << "entered at its start";
    rig.animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(rig.scale(), 0.5f);

    rig.animator->SetBool("show", false);
    // One step is enough to leave "Shown" and also to write the hidden pose, so no frame shows the
    // old scale after the switch.
    rig.animator->Advance(0.1f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
    EXPECT_EQ(rig.scale(), 0.0f);

    // Setting a parameter that the controller does not declare must not create it: it still reads
    // false afterwards, and a warning names it.
    rig.animator->SetBool("privacy", true);
    EXPECT_FALSE(rig.animator->GetBool("privacy"));
    EXPECT_TRUE(log.Contains("WARNING: Animator on \"Root\": no parameter \"privacy\""));
}

TEST(Animator, ExitTimeWaitsForTheNormalisedTime)
{
    Rig rig;
    // The transition needs both parts: the playhead at the end of the clip and "ready" set.
    // "ready" starts as true, so at first only the time holds it back.
    rig.animator->SetController(AnimatorController::Builder()
                                    .Bool("ready", true)
                                    .State("Intro", Grow("Intro"))
                                    .State("Idle", nullptr)
                                    .Transition("Intro", "Idle").ExitTime(1.0f).When("ready")
                                    .Build());
    rig.animator->Advance(0.5f);
    // The playhead is at 0.9, still short of the exit time of 1.
    rig.animator->Advance(0.4f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Intro"));
    rig.animator->SetBool("ready", false);
    // Now at 1.1 the exit time has passed, but the condition is off.
    rig.animator->Advance(0.2f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Intro")) << "exit time alone is not enough";
    rig.animator->SetBool("ready", true);
    // A step of 0 is enough, because the playhead is already past the exit time and Advance checks
    // transitions even when no time passes. Reaching the exit time is not a single moment that can
    // be missed.
    rig.animator->Advance(0.0f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST(Animator, LaterLayersOverrideEarlierOnes)
{
    Rig rig;
    // States belong to the layer named last, so "Empty" and "Big" go to the overlay and "Base" to
    // the first layer, which needs no name.
    rig.animator->SetController(AnimatorController::Builder()
                                    .State("Base", Grow("Base"))
                                    .Layer("Overlay")
                                    .State("Empty", nullptr)
                                    .State("Big", AnimationClip::Builder("Big", 1.0f).Scale("", AnimationCurve::Constant(0, 1, 8)).Build())
                                    .Build());
    ASSERT_EQ(rig.animator->layerCount(), 2);
    rig.animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(rig.scale(), 0.5f) << "an empty overlay state leaves the base pose";
    ASSERT_TRUE(rig.animator->Play("Big", 1));
    // Both layers move by this step. The base goes from 0.5 to 0.6 and writes its scale, and the
    // overlay then writes 8 over it.
    rig.animator->Advance(0.1f);
    EXPECT_FLOAT_EQ(rig.scale(), 8.0f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f) << "layer 0 keeps running";
    // State names are looked up within one layer, so Play and HasState need the right index.
    EXPECT_TRUE(rig.animator->HasState(1, "Big"));
    EXPECT_FALSE(rig.animator->HasState(0, "Big"));
}

TEST(AnimatorController, BuilderLeavesOutWhatItCannotResolve)
{
    LogCapture log;
    // Four of these calls are refused, each with one error: the second "on", the second "A", the
    // transition to an unknown state and the one with an undeclared condition. That last
    // transition is dropped whole, since without its condition it could be taken straight away.
    auto controller = AnimatorController::Builder()
                          .Bool("on")
                          .Bool("on")
                          .State("A", nullptr)
                          .State("A", Grow())
                          .State("B", nullptr)
                          .DefaultState("B")
                          .Transition("A", "Nowhere")
                          .Transition("A", "B").When("undeclared")
                          .Transition("B", "A").When("on")
                          .Build();
    // The size is asserted first because the code below indexes into the list; the states and the
    // transitions are treated the same way.
    ASSERT_EQ(controller->layers.size(), 1u);
    const AnimatorLayer& layer = controller->layers[0];
    EXPECT_EQ(layer.name, "Base Layer");
    ASSERT_EQ(layer.states.size(), 2u);
    EXPECT_EQ(layer.states[0].clip, nullptr) << "the first of two same-named states is kept";
    // The default is kept as an index, so 1 means "B", the second state that was kept.
    EXPECT_EQ(layer.defaultState, 1);
    ASSERT_EQ(layer.transitions.size(), 1u);
    EXPECT_EQ(layer.transitions[0].from, "B");
    EXPECT_EQ(controller->parameters.size(), 1u);
    EXPECT_EQ(log.Count("ERROR: Animator controller:"), 4);
}

// Through the engine's frame loop: scaled time by default, real time when asked.
TEST_F(AnimatorScene, AnimatorRunsOnTheFrameClockOfItsUpdateMode)
{
    Animator* scaled = nullptr;
    Animator* unscaled = nullptr;
    Load([&](Scene& scene) {
        // Both animators share one controller and yet run apart below, so the playhead has to live
        // in the animator and not in the controller.
        auto controller = AnimatorController::Builder().State("Grow", Grow()).Build();
        scaled = scene.CreateGameObject("Scaled")->AddComponent<Animator>();
        scaled->SetController(controller);
        unscaled = scene.CreateGameObject("Unscaled")->AddComponent<Animator>();
        unscaled->SetController(controller);
        unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    });
    // Fifteen frames come to a quarter of a second, that is 60 frames a second.
    StepFrames(15);
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
    EXPECT_NEAR(scaled->transform().localScale.x, 0.25f, 1e-4f);

    // With the time scale at 0 only the unscaled animator moves on, from 0.25 to 0.5.
    Time::SetTimeScale(0.0f);
    StepFrames(15);
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f) << "frozen at time scale 0";
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);

    // The object is switched off before time runs again, so being inactive is the only thing that
    // can hold the animator at 0.25 in the next fifteen frames.
    scaled->gameObject()->SetActive(false);
    Time::SetTimeScale(1.0f);
    StepFrames(15);
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f) << "inactive objects do not animate";
    scaled->gameObject()->SetActive(true);
    StepFrames(15);
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f) << "and resume where they were";
}

TEST_F(AnimatorScene, ACopiedAnimatorAnimatesItsOwnCopy)
{
    GameObject* original = nullptr;
    Load([&](Scene& scene) {
        original = scene.CreateGameObject("Flyer");
        original->CreateChild("Label");
        // The clip names its target by path and holds no pointer, so one shared clip can drive the
        // label of each object that plays it.
        auto clip = AnimationClip::Builder("Fly", 1.0f)
                        .AnchoredPosition("Label", AnimationCurve::Linear(0, 0, 1, 60), AnimationCurve::Constant(0, 1, 0))
                        .Build();
        original->AddComponent<Animator>()->SetController(AnimatorController::Builder().State("Fly", clip).Build());
    });
    // The original is halfway through its clip when it is copied, which keeps the two playheads
    // apart in the checks below.
    StepFrames(30);
    GameObject* copy = Object::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    // Play puts the copy at the start, whatever state it was copied in. Fifteen frames later the
    // original is at 0.75 * 60 = 45 and the copy at 0.25 * 60 = 15. If the copy still wrote to the
    // original's label, its own would not have moved.
    copy->GetComponent<Animator>()->Play("Fly");
    StepFrames(15);
    EXPECT_NEAR(original->Find("Label")->transform().anchoredPosition.x, 45.0f, 1e-2f);
    EXPECT_NEAR(copy->Find("Label")->transform().anchoredPosition.x, 15.0f, 1e-2f);
}
