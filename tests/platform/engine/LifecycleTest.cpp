/*
 * Steps a scene frame by frame and compares the exact order of lifecycle calls with the expected
 * one. Probes append "Name.Moment" lines to a shared journal, while the local Staged components
 * and the engine's input and render hooks write stage names into one list. Clearing the list
 * between actions limits a check to what the last action caused. Loading a scene already runs
 * Awake and OnEnable on active objects, whereas Start waits for the first stepped frame.
 */
#include "Probe.h"
#include "tests/support/HeadlessScene.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
class Lifecycle : public HeadlessSceneTest
{
protected:
    // A (B), C, D inactive (E): the probes write into `journal`.
    void BuildTree()
    {
        // D is switched off inside the load callback, before the scene is activated, so neither D
        // nor its child E receives anything during loading.
        Load([this](Scene& s) {
            a = s.CreateGameObject("A");
            a->AddComponent<Probe>(&journal);
            a->CreateChild("B")->AddComponent<Probe>(&journal);
            s.CreateGameObject("C")->AddComponent<Probe>(&journal);
            d = s.CreateGameObject("D");
            d->AddComponent<Probe>(&journal);
            d->CreateChild("E")->AddComponent<Probe>(&journal);
            d->SetActive(false);
        });
    }
    Journal journal;
    GameObject* a = nullptr;
    GameObject* d = nullptr;
};
} // namespace

TEST_F(Lifecycle, SceneLoadCreatesEveryObjectBeforeActivatingInHierarchyOrder)
{
    BuildTree();
    // Two passes over the tree: every active object has had Awake before the first OnEnable, so
    // OnEnable may rely on other objects being set up.
    EXPECT_THAT(journal, ElementsAre("A.Awake", "B.Awake", "C.Awake", "A.OnEnable", "B.OnEnable", "C.OnEnable"));
    journal.clear();
    StepFrames(1);
    // Each stage runs across all objects before the next begins, with parents before children and
    // roots in order of creation.
    EXPECT_THAT(journal, ElementsAre("A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update",
                                     "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"));
    journal.clear();
    StepFrames(1);
    EXPECT_THAT(Only(journal, ".Start"), IsEmpty()) << "Start runs once";
    EXPECT_EQ(Only(journal, ".Update").size(), 3u);
}

TEST_F(Lifecycle, InactiveObjectIsCreatedAtItsFirstActivationOnly)
{
    BuildTree();
    StepFrames(1);
    journal.clear();

    d->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("D.Awake", "E.Awake", "D.OnEnable", "E.OnEnable"));
    journal.clear();
    StepFrames(1);
    // A, B and C write into the same journal during this frame, so the lines are filtered by
    // object name.
    EXPECT_THAT(Only(journal, "D."), ElementsAre("D.Start", "D.Update", "D.LateUpdate"));
    journal.clear();

    d->SetActive(false);
    // Deactivation goes the opposite way to activation, so a child can still use its parent in
    // OnDisable.
    EXPECT_THAT(journal, ElementsAre("E.OnDisable", "D.OnDisable")) << "children are deactivated first";
    journal.clear();
    StepFrames(1);
    EXPECT_THAT(Only(journal, "D."), IsEmpty());
    EXPECT_THAT(Only(journal, "E."), IsEmpty());
    journal.clear();

    d->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("D.OnEnable", "E.OnEnable")) << "no second Awake";
    journal.clear();
    StepFrames(1);
    EXPECT_THAT(Only(journal, ".Start"), IsEmpty()) << "no second Start";
}

TEST_F(Lifecycle, ChildInactiveOnItsOwnStaysAsleepWhenItsParentActivates)
{
    Load([this](Scene& s) {
        d = s.CreateGameObject("D");
        d->SetActive(false);
        GameObject* e = d->CreateChild("E");
        e->AddComponent<Probe>(&journal);
        e->SetActive(false);
    });
    d->SetActive(true);
    // E has its own inactive flag, and both that flag and its parent's must be on before it is
    // created.
    EXPECT_THAT(journal, IsEmpty());
    d->Find("E")->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("E.Awake", "E.OnEnable"));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotActivatedUntilEnabled)
{
    Probe* probe = nullptr;
    Load([&](Scene& s) {
        probe = s.CreateGameObject("P")->AddComponent<Probe>(&journal);
        probe->SetEnabled(false);
    });
    // Awake needs only an active object, while OnEnable and Start also need an enabled component,
    // so two frames pass without a Start.
    StepFrames(2);
    EXPECT_THAT(journal, ElementsAre("P.Awake"));
    journal.clear();

    probe->SetEnabled(true);
    EXPECT_THAT(journal, ElementsAre("P.OnEnable"));
    StepFrames(1);
    // The journal was not cleared after enabling, so the first entry is the one checked above and
    // the frame added the other three.
    EXPECT_THAT(journal, ElementsAre("P.OnEnable", "P.Start", "P.Update", "P.LateUpdate"));
    journal.clear();
    probe->SetEnabled(false);
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("P.OnDisable"));
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeIsCreatedAtOnceAndStartedBeforeItsFirstUpdate)
{
    GameObject* host = nullptr;
    Load([&](Scene& s) { host = s.CreateGameObject("Host"); });
    // One frame goes by first, so the component is added to a running scene and not during its
    // load.
    StepFrames(1);

    host->AddComponent<Probe>(&journal);
    EXPECT_THAT(journal, ElementsAre("Host.Awake", "Host.OnEnable"));
    journal.clear();
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("Host.Start", "Host.Update", "Host.LateUpdate"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateJoinsTheNextFrame)
{
    Probe* spawner = nullptr;
    Load([&](Scene& s) { spawner = s.CreateGameObject("Spawner")->AddComponent<Probe>(); });
    bool added = false;
    spawner->onUpdate = [&](Probe& self) {
        // exchange returns the old value, false only on the first Update, so later frames do not
        // add another child.
        if (!std::exchange(added, true))
            self.gameObject()->CreateChild("New")->AddComponent<Probe>(&journal);
    };
    StepFrames(1);
    // The new component is awake and enabled in the middle of the frame but sits out the rest of
    // it, since its Start comes only with the next frame.
    EXPECT_THAT(journal, ElementsAre("New.Awake", "New.OnEnable")) << "no LateUpdate before Start";
    journal.clear();
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("New.Start", "New.Update", "New.LateUpdate"));
}

TEST_F(Lifecycle, ComponentAddedToAnInactiveObjectWaitsForActivation)
{
    Load([this](Scene& s) {
        d = s.CreateGameObject("D");
        d->SetActive(false);
    });
    d->AddComponent<Probe>(&journal);
    StepFrames(1);
    EXPECT_THAT(journal, IsEmpty());
    d->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("D.Awake", "D.OnEnable"));
}

TEST_F(Lifecycle, ObjectDestroyedInStartSkipsItsUpdatesAndEndsAtTheFrameEnd)
{
    Journal order;
    class Staged : public ComponentOf<Staged>
    {
    public:
        explicit Staged(Journal* j = nullptr) : out(j) {}
        Journal* out;

    protected:
        void Start() override
        {
            out->push_back("Start");
            RegisterInvoke("Delayed", &Staged::Delayed);
            Invoke("Delayed", 0.0f);
            StartCoroutine(Frames());
            StartCoroutine(EndOfFrame());
            // Destroy comes last so that a delayed call and two routines are already pending. The
            // delayed call and the frame wait could run in the next frame at the earliest, which
            // the object does not live to see.
            Destroy(gameObject());
        }
        void Update() override { out->push_back("Update"); }
        void LateUpdate() override { out->push_back("LateUpdate"); }
        void OnDestroy() override { out->push_back("OnDestroy"); }

    private:
        void Delayed() { out->push_back("Invoke"); }
        Routine Frames()
        {
            co_await WaitForFrame();
            out->push_back("Routine");
        }
        Routine EndOfFrame()
        {
            // This wait ends after rendering but before the object is destroyed, so it is the one
            // piece of pending work that still runs.
            co_await WaitForEndOfFrame();
            out->push_back("EndOfFrame");
        }
    };

    Load([&](Scene& s) { s.CreateGameObject("S")->AddComponent<Staged>(&order); });
    engine.SetInputStage([&] { order.push_back("Input"); });
    engine.SetRenderStage([&] { order.push_back("Render"); });
    StepFrames(1);
    // Destroy was asked for in Start: the object takes no part in the frame
    // from then on, and its routines and delayed calls end with it.
    EXPECT_THAT(order, ElementsAre("Start", "Input", "Render", "EndOfFrame", "OnDestroy"));
}

TEST_F(Lifecycle, FrameStagesRunInTheDocumentedOrder)
{
    Journal order;
    class Staged : public ComponentOf<Staged>
    {
    public:
        explicit Staged(Journal* j = nullptr) : out(j) {}
        Journal* out;

    protected:
        void Awake() override { RegisterInvoke("Delayed", &Staged::Delayed); }
        void Start() override
        {
            Invoke("Delayed", 0.0f);
            StartCoroutine(Frames());
        }
        void Update() override
        {
            out->push_back("Update");
            // Started anew in each Update, because the routine of the frame before has already
            // ended. The checked frame therefore has exactly one waiting for its end.
            StartCoroutine(EndOfFrame());
        }
        void LateUpdate() override { out->push_back("LateUpdate"); }

    private:
        void Delayed() { out->push_back("Invoke"); }
        Routine Frames()
        {
            co_await WaitForFrame();
            out->push_back("Routine");
        }
        Routine EndOfFrame()
        {
            co_await WaitForEndOfFrame();
            out->push_back("EndOfFrame");
        }
    };
    Load([&](Scene& s) { s.CreateGameObject("S")->AddComponent<Staged>(&order); });
    engine.SetRenderStage([&] { order.push_back("Render"); });
    StepFrames(1); // Start schedules; the first frame's routine stage is too early for "next frame"
    order.clear();
    StepFrames(1);
    // The delayed call was queued in Start during the first frame, so it becomes due in this one,
    // after the routines that waited a frame and before LateUpdate.
    EXPECT_THAT(order, ElementsAre("Update", "Routine", "Invoke", "LateUpdate", "Render", "EndOfFrame"));
}

TEST_F(Lifecycle, PauseReachesCreatedComponentsOfActiveObjectsOncePerChange)
{
    BuildTree();
    journal.clear();
    engine.SetPaused(true);
    // Repeating the current state is not a change, so it must add no second round of Pause lines.
    engine.SetPaused(true);
    // D and E are missing because they were never active and so never created.
    EXPECT_THAT(journal, ElementsAre("A.Pause", "B.Pause", "C.Pause"));
    journal.clear();
    engine.SetPaused(false);
    EXPECT_THAT(journal, ElementsAre("A.Resume", "B.Resume", "C.Resume"));
    EXPECT_FALSE(engine.paused());
}

TEST_F(Lifecycle, ExceptionInOneComponentIsLoggedAndTheFrameGoesOn)
{
    Probe* thrower = nullptr;
    Load([&](Scene& s) {
        // Created before After, so its Update runs first; an exception that escaped would keep
        // After from being updated. It has no journal, so only After writes lines.
        thrower = s.CreateGameObject("Thrower")->AddComponent<Probe>();
        s.CreateGameObject("After")->AddComponent<Probe>(&journal);
    });
    thrower->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    StepFrames(1);
    EXPECT_TRUE(log.Has("ERROR: exception in Update of \"Thrower\": boom"));
    EXPECT_THAT(Only(journal, ".Update"), ElementsAre("After.Update"));
}

TEST_F(Lifecycle, ObjectActivatedFromAwakeOfAnotherIsCreatedOnce)
{
    Load([this](Scene& s) {
        d = s.CreateGameObject("D");
        d->AddComponent<Probe>(&journal);
        d->SetActive(false);
        auto* opener = s.CreateGameObject("Opener")->AddComponent<Probe>(&journal);
        // D stands ahead of Opener and is still inactive when loading creates the objects.
        // Opener's Awake activates it in the middle of that work, and the enabling that follows
        // must not give D a second Awake or OnEnable.
        opener->onAwake = [this](Probe&) { d->SetActive(true); };
    });
    EXPECT_THAT(Only(journal, "D."), ElementsAre("D.Awake", "D.OnEnable"));
    StepFrames(1);
    EXPECT_THAT(Only(journal, "D.Start"), ElementsAre("D.Start"));
}
