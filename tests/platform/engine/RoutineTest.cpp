/*
 * Checks routines hosted by a component: when each kind of wait resumes, how an awaited routine
 * nests in its caller, and what ends a suspended one. Runner's routines record frame numbers and
 * step names, which the tests compare after stepping frames of 1/60 second. Sentinels held as
 * locals count the routine frames still alive, so a leaked frame or one freed too soon shows in
 * the count. StartCoroutine runs a routine at once up to its first unmet wait; from there it goes
 * on as frames are stepped.
 */
#include "Probe.h"
#include "tests/support/HeadlessScene.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;

namespace
{
// Counts live instances so a test sees whether a routine's frame (and the
// locals in it) was destroyed.
struct Sentinel
{
    explicit Sentinel(int* liveCount) : live(liveCount) { ++*live; }
    ~Sentinel() { --*live; }
    // A copy would count down when destroyed without ever having counted up.
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;
    int* live;
};

class Runner : public ComponentOf<Runner>
{
public:
    std::vector<int> resumedAt; // frame counts at which routines went on
    Journal steps;
    bool flag = true;
    int sentinels = 0;
    // A pointer, so that a test can keep the count outside the runner and still read it after the
    // runner is destroyed.
    int* live = &sentinels; // where the routines' sentinels count themselves

    Routine ScaledWait(float seconds)
    {
        co_await WaitForSeconds(seconds);
        resumedAt.push_back(Time::frameCount());
    }
    Routine RealWait(float seconds)
    {
        co_await WaitForSecondsRealtime(seconds);
        resumedAt.push_back(Time::frameCount());
    }
    Routine EveryFrame(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            co_await WaitForFrame();
            resumedAt.push_back(Time::frameCount());
        }
    }
    Routine WhileFlag()
    {
        // The lambda reads the member through this at every check, so a test can change flag while
        // the routine waits.
        co_await WaitWhile([this] { return flag; });
        resumedAt.push_back(Time::frameCount());
    }
    Routine UntilFlag()
    {
        co_await WaitUntil([this] { return flag; });
        resumedAt.push_back(Time::frameCount());
    }
    Routine Guarded(int frames)
    {
        // Lives in the routine's frame across all its waits, and goes either when the routine
        // finishes or when its suspended frame is destroyed.
        Sentinel guard(live);
        steps.push_back("begin");
        for (int i = 0; i < frames; ++i)
            co_await WaitForFrame();
        steps.push_back("end");
    }
    Routine Child(int frames)
    {
        Sentinel guard(live);
        steps.push_back("child begin");
        for (int i = 0; i < frames; ++i)
            co_await WaitForFrame();
        steps.push_back("child end");
    }
    Routine Parent(int childFrames)
    {
        steps.push_back("parent begin");
        // Parent holds no sentinel of its own, so a nested pair adds one to the count, the one in
        // Child.
        co_await Child(childFrames);
        steps.push_back("parent after child");
        resumedAt.push_back(Time::frameCount());
    }
    Routine DeactivatesItself()
    {
        steps.push_back("before");
        // The routine cannot be torn down while its own code is running, so it ends only when it
        // next suspends.
        gameObject()->SetActive(false);
        steps.push_back("still running until the next wait");
        co_await WaitForFrame();
        steps.push_back("never");
    }
    Routine Throws()
    {
        co_await WaitForFrame();
        throw std::runtime_error("bad step");
    }
};

class Routines : public HeadlessSceneTest
{
protected:
    void SetUp() override
    {
        Load([this](Scene& s) { runner = s.CreateGameObject("Runner")->AddComponent<Runner>(); });
    }
    Runner* runner = nullptr;
};
} // namespace

TEST_F(Routines, SecondsWaitsFollowTheirClockUnderTimeScales)
{
    struct Row
    {
        const char* name;
        float timeScale;
        bool real;
        int expectedFrame; // 0: never within the frames stepped
    };
    const Row rows[] = {
        {"scaled, scale 1", 1.0f, false, 60},
        {"scaled, scale 0.5", 0.5f, false, 120},
        {"scaled, scale 0", 0.0f, false, 0},
        {"real, scale 0.5", 0.5f, true, 60},
        {"real, scale 0", 0.0f, true, 60},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        runner->resumedAt.clear();
        Time::SetTimeScale(row.timeScale);
        const int start = Time::frameCount();
        runner->StartCoroutine(row.real ? runner->RealWait(1.0f) : runner->ScaledWait(1.0f));
        // Enough for the slowest row that finishes, 120 frames at scale 0.5, with room to catch a
        // second resume.
        StepFrames(200);
        if (row.expectedFrame == 0)
            EXPECT_TRUE(runner->resumedAt.empty());
        else
            EXPECT_THAT(runner->resumedAt, ElementsAre(start + row.expectedFrame));
        // The scale 0 routine is still waiting here. Left alone it would finish during the next
        // row, where 200 frames at scale 0.5 make more than a second, and add a false entry.
        runner->StopAllCoroutines();
    }
}

TEST_F(Routines, ScaledWaitResumesWhenTheTimeScaleReturns)
{
    Time::SetTimeScale(0.0f);
    runner->StartCoroutine(runner->ScaledWait(0.5f));
    StepFrames(100);
    EXPECT_TRUE(runner->resumedAt.empty());
    Time::SetTimeScale(1.0f);
    StepFrames(30);
    // The 100 frames at scale 0 count for nothing; half a second at scale 1 then takes 30 more.
    EXPECT_THAT(runner->resumedAt, ElementsAre(130));
}

TEST_F(Routines, FrameWaitsResumeOncePerFrame)
{
    runner->StartCoroutine(runner->EveryFrame(3));
    StepFrames(5);
    EXPECT_THAT(runner->resumedAt, ElementsAre(1, 2, 3));
}

TEST_F(Routines, WaitWhileAndUntilCheckTheirConditionEveryFrame)
{
    runner->flag = true;
    runner->StartCoroutine(runner->WhileFlag());
    StepFrames(3);
    EXPECT_TRUE(runner->resumedAt.empty());
    runner->flag = false;
    StepFrames(1);
    // The condition held through frames 1 to 3 and is found false in frame 4.
    EXPECT_THAT(runner->resumedAt, ElementsAre(4));

    runner->resumedAt.clear();
    runner->StartCoroutine(runner->UntilFlag());
    StepFrames(2);
    EXPECT_TRUE(runner->resumedAt.empty());
    runner->flag = true;
    StepFrames(1);
    // Frames 5 and 6 found the flag still false, so the wait ends in frame 7.
    EXPECT_THAT(runner->resumedAt, ElementsAre(7));
}

TEST_F(Routines, ConditionAlreadyMetDoesNotWait)
{
    runner->flag = false;
    runner->StartCoroutine(runner->WhileFlag());
    EXPECT_THAT(runner->resumedAt, ElementsAre(0)) << "ran through before the first frame";
}

TEST_F(Routines, AwaitedRoutineRunsToItsEndBeforeTheCallerGoesOn)
{
    runner->StartCoroutine(runner->Parent(2));
    EXPECT_THAT(runner->steps, ElementsAre("parent begin", "child begin"));
    StepFrames(1);
    EXPECT_THAT(runner->steps, ElementsAre("parent begin", "child begin"));
    StepFrames(1);
    EXPECT_THAT(runner->steps, ElementsAre("parent begin", "child begin", "child end", "parent after child"));
    EXPECT_THAT(runner->resumedAt, ElementsAre(2)) << "the caller resumes in the frame its child ends";
    // The child's frame is freed once it has ended.
    EXPECT_EQ(runner->sentinels, 0);
}

TEST_F(Routines, AwaitedRoutineThatNeverWaitsDoesNotSuspendTheCaller)
{
    runner->StartCoroutine(runner->Parent(0));
    // No frame is stepped at all: with zero waits, both routines run to their end inside
    // StartCoroutine.
    EXPECT_THAT(runner->steps, ElementsAre("parent begin", "child begin", "child end", "parent after child"));
}

TEST_F(Routines, DeactivationDestructionAndStopEndSuspendedRoutinesAndFreeTheirFrames)
{
    struct Row
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing and get all
        // they need as arguments.
        void (*stop)(Runner&, RoutineHandle);
        bool deferred;     // frames are freed at the end of the next frame
        bool onlyTheNamed; // the nested routine keeps running
    };
    const Row rows[] = {
        {"deactivate the object", [](Runner& r, RoutineHandle) { r.gameObject()->SetActive(false); }, false, false},
        {"deactivate the parent", [](Runner& r, RoutineHandle) { r.gameObject()->parent()->SetActive(false); }, false,
         false},
        {"stop by handle", [](Runner& r, RoutineHandle h) { r.StopCoroutine(h); }, false, true},
        {"stop all", [](Runner& r, RoutineHandle) { r.StopAllCoroutines(); }, false, false},
        {"destroy the object", [](Runner& r, RoutineHandle) { Object::Destroy(r.gameObject()); }, true, false},
        {"destroy the component", [](Runner& r, RoutineHandle) { Object::Destroy(&r); }, true, false},
        {"destroy immediately", [](Runner& r, RoutineHandle) { Object::DestroyImmediate(r.gameObject()); }, false,
         false},
    };
    // Gives each runner a parent, which the second row deactivates in place of the runner's own
    // object.
    GameObject* holder = SceneManager::GetActiveScene()->CreateGameObject("Holder");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        int live = 0;
        Runner* r = holder->CreateChild("R")->AddComponent<Runner>();
        r->live = &live;
        // Tells later whether the runner still exists, since the raw pointer must not be used once
        // a row has destroyed it.
        Ref<Runner> alive(r);
        // A thousand waits outlast the few frames stepped, so neither routine can end by itself.
        const RoutineHandle nested = r->StartCoroutine(r->Parent(1000));
        const RoutineHandle plain = r->StartCoroutine(r->Guarded(1000));
        StepFrames(2);
        // One sentinel from Child and one from Guarded. An assertion that leaves the test, as the
        // later counts mean nothing without this start.
        ASSERT_EQ(live, 2);
        EXPECT_TRUE(r->IsCoroutineRunning(plain));

        row.stop(*r, plain);
        if (!row.deferred)
            EXPECT_EQ(live, row.onlyTheNamed ? 1 : 0) << "frames are freed at once";
        else
        {
            EXPECT_EQ(live, 2) << "destruction waits for the end of the frame";
            StepFrames(1);
            EXPECT_EQ(live, 0);
        }
        StepFrames(3);
        if (Runner* still = alive.get())
        {
            // Compares whole entries, so this looks for the end of Guarded and would not match
            // "child end".
            EXPECT_THAT(still->steps, ::testing::Not(::testing::Contains("end")));
            EXPECT_FALSE(still->IsCoroutineRunning(plain));
            EXPECT_EQ(still->IsCoroutineRunning(nested), row.onlyTheNamed);
            // Also ends the nested routine that survives a stop by handle, which brings the count
            // to zero for the check below.
            Object::DestroyImmediate(still->gameObject());
        }
        EXPECT_EQ(live, 0);
        // Undoes the row that switched the holder off; routines cannot be started under an
        // inactive parent, so the next row would fail.
        holder->SetActive(true);
    }
}

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait)
{
    runner->StartCoroutine(runner->DeactivatesItself());
    StepFrames(3);
    EXPECT_THAT(runner->steps, ElementsAre("before", "still running until the next wait"));
}

TEST_F(Routines, RoutineKeepsRunningWhileOnlyItsComponentIsDisabled)
{
    runner->StartCoroutine(runner->EveryFrame(2));
    // Disabling the component stops its updates but, unlike deactivating the object, leaves its
    // routines alone.
    runner->SetEnabled(false);
    StepFrames(2);
    EXPECT_THAT(runner->resumedAt, ElementsAre(1, 2));
}

TEST_F(Routines, StartOnAnInactiveObjectIsRefusedWithAWarning)
{
    runner->gameObject()->SetActive(false);
    const RoutineHandle h = runner->StartCoroutine(runner->EveryFrame(1));
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.Contains("WARNING: StartCoroutine: \"Runner\""));
    runner->gameObject()->SetActive(true);
    StepFrames(2);
    // A refused routine is dropped and not kept for later, so activating the object again does not
    // start it.
    EXPECT_TRUE(runner->resumedAt.empty());
}

TEST_F(Routines, ExceptionEndsTheRoutineAndIsLogged)
{
    const RoutineHandle h = runner->StartCoroutine(runner->Throws());
    // The throw comes after the first wait, so it happens while a frame is being stepped and not
    // inside StartCoroutine.
    StepFrames(2);
    EXPECT_TRUE(log.Has("ERROR: routine ended by an exception: bad step"));
    EXPECT_FALSE(runner->IsCoroutineRunning(h));
}

TEST(RoutineShutdown, EngineShutdownFreesSuspendedFrames)
{
    // Declared outside the block so that it outlives the harness and can take the last count down
    // during shutdown.
    int live = 0;
    {
        // A local harness in place of the fixture, so the engine is torn down at the closing brace
        // while the test can still check the result.
        HeadlessScene harness;
        Runner* r = nullptr;
        harness.Load([&](Scene& s) { r = s.CreateGameObject("R")->AddComponent<Runner>(); });
        r->live = &live;
        r->StartCoroutine(r->Parent(1000));
        r->StartCoroutine(r->Guarded(1000));
        harness.StepFrames(2);
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
}
