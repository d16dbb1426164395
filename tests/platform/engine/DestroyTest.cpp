/*
 * Checks when destroyed objects really disappear, which callbacks they get on the way, and how Ref
 * handles react. The fixture builds a parent with a child and a separate object, each with a probe
 * that writes its callbacks to one shared journal. Tests request a destroy, step frames, and
 * compare journal and refs. Destroy waits for the end of a frame, whereas DestroyImmediate acts
 * inside the call.
 */
#include "Probe.h"
#include "tests/support/HeadlessScene.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
class Destruction : public HeadlessSceneTest
{
protected:
    void SetUp() override
    {
        Load([this](Scene& s) {
            parent = s.CreateGameObject("Parent");
            parent->AddComponent<Probe>(&journal);
            child = parent->CreateChild("Child");
            child->AddComponent<Probe>(&journal);
            other = s.CreateGameObject("Other");
            other->AddComponent<Probe>(&journal);
        });
        // One frame lets the startup callbacks run. Clearing the journal afterwards leaves only
        // what the test itself causes.
        StepFrames(1);
        journal.clear();
    }
    Journal journal;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* other = nullptr;
};
} // namespace

TEST_F(Destruction, DestroyWaitsForTheEndOfTheFrameThenRunsChildrenFirst)
{
    // Refs are taken before the destroy because the plain pointers dangle once the frame has
    // ended; only the refs can be asked afterwards.
    Ref<GameObject> parentRef(parent);
    Ref<Probe> childProbe(child->GetComponent<Probe>());
    Object::Destroy(parent);
    EXPECT_TRUE(parentRef) << "still alive until the end of the frame";
    EXPECT_TRUE(parent->IsDestroyPending());
    EXPECT_THAT(journal, IsEmpty());

    StepFrames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childProbe) << "Refs to components of the subtree die too";
    EXPECT_EQ(parentRef, nullptr);
    // The doomed objects take no further part in the frame.
    EXPECT_THAT(Only(journal, "Parent.Update"), IsEmpty());
    EXPECT_THAT(Only(journal, "Child."), ElementsAre("Child.OnDisable", "Child.OnDestroy"));
    // Two passes over the subtree: every OnDisable comes before the first OnDestroy, and in each
    // pass the child precedes its parent.
    EXPECT_THAT(Only(journal, "On"),
                ElementsAre("Child.OnDisable", "Parent.OnDisable", "Child.OnDestroy", "Parent.OnDestroy"));
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
}

TEST_F(Destruction, DestroyFromUpdateHappensAfterTheRestOfTheFrame)
{
    Ref<GameObject> otherRef(other);
    // The parent was created before the other object and updates first, so the other is already
    // doomed when its turn would come.
    parent->GetComponent<Probe>()->onUpdate = [this](Probe&) { Object::Destroy(other); };
    StepFrames(1);
    EXPECT_FALSE(otherRef);
    EXPECT_THAT(Only(journal, "Other."), ElementsAre("Other.OnDisable", "Other.OnDestroy"))
        << "an object destroyed during Update gets no Update of its own after it";
}

TEST_F(Destruction, DestroyingAComponentKeepsItsObject)
{
    Ref<Probe> probe(child->GetComponent<Probe>());
    Object::Destroy(probe.get());
    StepFrames(1);
    EXPECT_FALSE(probe);
    EXPECT_EQ(child->GetComponent<Probe>(), nullptr);
    // Only the probe goes; the child keeps its place under the parent.
    EXPECT_EQ(parent->Find("Child"), child);
    EXPECT_THAT(Only(journal, "Child.On"), ElementsAre("Child.OnDisable", "Child.OnDestroy"));
}

TEST_F(Destruction, DestroyImmediateRunsAtOnce)
{
    Ref<GameObject> childRef(child);
    Object::DestroyImmediate(child);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_THAT(journal, ElementsAre("Child.OnDisable", "Child.OnDestroy"));
}

TEST_F(Destruction, TimedDestroyCountsScaledTime)
{
    Ref<GameObject> otherRef(other);
    Time::SetTimeScale(0.5f);
    Object::Destroy(other, 1.0f);
    // At scale 0.5 one scaled second takes two unscaled ones. That is 120 frames of 1/60 s, so the
    // object survives frame 119 and goes in frame 120.
    StepFrames(119);
    EXPECT_TRUE(otherRef);
    StepFrames(1);
    EXPECT_FALSE(otherRef);
}

TEST_F(Destruction, ComponentNeverCreatedGetsNoDestroyMoment)
{
    GameObject* sleeping = SceneManager::GetActiveScene()->CreateGameObject("Sleeping");
    // Deactivated before the probe is added, so the probe never wakes. Without that start it gets
    // neither OnDisable nor OnDestroy.
    sleeping->SetActive(false);
    sleeping->AddComponent<Probe>(&journal);
    Object::Destroy(sleeping);
    StepFrames(1);
    EXPECT_THAT(Only(journal, "Sleeping"), IsEmpty());
}

TEST_F(Destruction, DestroyQueuedFromOnDestroyHappensInTheSameFrame)
{
    Ref<GameObject> otherRef(other);
    child->GetComponent<Probe>()->onDestroy = [this](Probe&) { Object::Destroy(other); };
    Object::Destroy(child);
    // A single step is enough: requests made while the queue is being worked off are handled
    // before the frame ends.
    StepFrames(1);
    EXPECT_FALSE(otherRef);
}

TEST_F(Destruction, DestroyTwiceAndNullAreHarmless)
{
    Ref<GameObject> childRef(child);
    Object::Destroy(child);
    Object::Destroy(child);
    // The cast gives the null pointer the type of an object to destroy.
    Object::Destroy(static_cast<GameObject*>(nullptr));
    StepFrames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Only(journal, "Child.OnDestroy").size(), 1u);
}

TEST(DestroyFreeStanding, FreeStandingObjectIsLeftToItsOwnerWithAnError)
{
    HeadlessScene harness;
    // The object lives on the stack and is destroyed at the end of the scope, so Destroy must not
    // free it. It logs an error and leaves the ref valid.
    GameObject owned("Template");
    Ref<GameObject> ref(&owned);
    Object::Destroy(&owned);
    harness.StepFrames(1);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(harness.log.Contains("ERROR: Destroy: \"Template\" is a free-standing object"));
}

TEST(RefValue, ComparesByTargetAndConvertsToItsBase)
{
    GameObject a("A");
    GameObject b("B");
    Probe* probe = a.AddComponent<Probe>();
    Ref<GameObject> r1(&a), r2(&a), r3(&b), none;
    EXPECT_EQ(r1, r2);
    EXPECT_NE(r1, r3);
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(r1.get(), &a);
    EXPECT_EQ(r1->name, "A");
    Ref<Component> asBase = Ref<Probe>(probe);
    EXPECT_EQ(asBase.get(), probe);
    Ref<GameObject> copy = r3;
    // Resetting a copy clears that handle alone; r3 keeps its target.
    copy.Reset();
    EXPECT_FALSE(copy);
    EXPECT_TRUE(r3);
}

TEST(RefValue, ReadsAsNoneOnceItsTargetIsFreed)
{
    Ref<GameObject> ref;
    {
        // Leaving the inner scope destroys the object without any call to Destroy, and the ref
        // outside still turns to none.
        GameObject temporary("Temporary");
        ref = Ref<GameObject>(&temporary);
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}
