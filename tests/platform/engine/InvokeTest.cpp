/*
 * Checks calls a component schedules on itself by name: Awake binds each name to a method, Invoke
 * queues it with a delay, and the recorded frame numbers show when it ran. The expected numbers
 * rest on a step of 1/60 second, so one second at time scale 1 is 60 frames. Names must be
 * registered before Invoke can find them, which holds here because loading the scene runs Awake.
 */
#include "tests/support/HeadlessScene.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{
class Drawer : public ComponentOf<Drawer>
{
public:
    std::vector<int> clearedAt;
    int again = 0;

    void ClearDrawing() { clearedAt.push_back(Time::frameCount()); }
    void CallAgain()
    {
        ++again;
        // Queues itself with no delay while it is running, so a scheduler that emptied its queue
        // within one frame would never finish.
        Invoke("CallAgain", 0.0f);
    }

protected:
    void Awake() override
    {
        RegisterInvoke("ClearDrawing", &Drawer::ClearDrawing);
        RegisterInvoke("CallAgain", &Drawer::CallAgain);
    }
};

class Invokes : public HeadlessSceneTest
{
protected:
    void SetUp() override
    {
        Load([this](Scene& s) { drawer = s.CreateGameObject("Field")->AddComponent<Drawer>(); });
    }
    Drawer* drawer = nullptr;
};
} // namespace

TEST_F(Invokes, DelayedCallRunsAfterItsScaledDelay)
{
    struct Row
    {
        float timeScale;
        int expectedFrames;
    };
    for (const Row row : {Row{1.0f, 60}, Row{0.5f, 120}})
    {
        SCOPED_TRACE(row.timeScale);
        drawer->clearedAt.clear();
        Time::SetTimeScale(row.timeScale);
        const int start = Time::frameCount();
        drawer->Invoke("ClearDrawing", 1.0f);
        EXPECT_TRUE(drawer->IsInvoking("ClearDrawing"));
        // Ten frames more than needed, so a call that wrongly repeated or came late would show up
        // in the list.
        StepFrames(row.expectedFrames + 10);
        // At scale 0.5 a frame adds only 1/120 second of scaled time, so the one second delay
        // takes 120 frames.
        EXPECT_THAT(drawer->clearedAt, ElementsAre(start + row.expectedFrames));
        EXPECT_FALSE(drawer->IsInvoking());
    }
}

TEST_F(Invokes, SeveralPendingCallsOfOneNameAllRunAndCancelTakesThemAll)
{
    drawer->Invoke("ClearDrawing", 0.5f);
    drawer->Invoke("ClearDrawing", 1.0f);
    StepFrames(61);
    EXPECT_THAT(drawer->clearedAt, ElementsAre(30, 60));

    drawer->clearedAt.clear();
    drawer->Invoke("ClearDrawing", 0.5f);
    drawer->Invoke("ClearDrawing", 1.0f);
    drawer->Invoke("CallAgain", 2.0f);
    drawer->CancelInvoke("ClearDrawing");
    EXPECT_FALSE(drawer->IsInvoking("ClearDrawing"));
    EXPECT_TRUE(drawer->IsInvoking("CallAgain"));
    drawer->CancelInvoke();
    EXPECT_FALSE(drawer->IsInvoking());
    // Runs past frame 120 of the wait, where the cancelled two second call would have been due.
    StepFrames(150);
    EXPECT_TRUE(drawer->clearedAt.empty());
    EXPECT_EQ(drawer->again, 0);
}

TEST_F(Invokes, CallScheduledFromACallRunsNoEarlierThanTheNextFrame)
{
    drawer->Invoke("CallAgain", 0.0f);
    StepFrames(3);
    EXPECT_EQ(drawer->again, 3);
}

TEST_F(Invokes, PendingCallsSurviveDeactivationAndEndWithTheComponent)
{
    drawer->Invoke("ClearDrawing", 0.1f);
    drawer->gameObject()->SetActive(false);
    StepFrames(10);
    EXPECT_EQ(drawer->clearedAt.size(), 1u);

    // Scheduled while the object is inactive, and due six frames later, well after the object is
    // gone.
    drawer->Invoke("ClearDrawing", 0.1f);
    Object::Destroy(drawer->gameObject());
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
    StepFrames(10); // would touch a freed component if the call outlived it
}

TEST_F(Invokes, UnknownNameIsAnErrorAndSchedulesNothing)
{
    drawer->Invoke("Nothing", 0.0f);
    EXPECT_TRUE(log.Has("ERROR: Invoke: \"Field\" has no operation named \"Nothing\""));
    EXPECT_FALSE(drawer->IsInvoking());
}

TEST_F(Invokes, CopyOfAComponentCallsItsOwnOperations)
{
    Drawer* copy = Object::Instantiate(*drawer);
    copy->Invoke("ClearDrawing", 0.0f);
    StepFrames(1);
    // Had the copy kept bindings to the original, the call would have landed in the original's
    // list.
    EXPECT_EQ(copy->clearedAt.size(), 1u);
    EXPECT_TRUE(drawer->clearedAt.empty());
}
