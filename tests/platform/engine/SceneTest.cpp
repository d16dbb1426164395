/*
 * Exercises scene loading through SceneManager: immediate and asynchronous loads, loads requested
 * in mid-frame or by a coroutine, and the persistent scene that outlives them. The fixture
 * registers two scene builders whose probes write their lifecycle calls into one shared journal. A
 * test loads a scene, clears the journal, steps frames and compares what was written, so the
 * moment of clearing decides which calls an expectation sees. A load from plain test code takes
 * effect before LoadScene returns, while one asked for inside an update or a routine waits for the
 * end of a frame.
 */
#include "Probe.h"
#include "tests/support/HeadlessScene.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Marks its object to survive scene loads when it is created.
class Survivor : public ComponentOf<Survivor>
{
protected:
    // The holder may be a child: the mark then carries its whole tree along, which is how Marker
    // saves Services.
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};

class Scenes : public HeadlessSceneTest
{
protected:
    void SetUp() override
    {
        // Old dies with its scene while Services survives through its child Marker, so a single
        // load shows both outcomes.
        SceneManager::Register("first", [this](Scene& s) {
            s.CreateGameObject("Old")->AddComponent<Probe>(&journal);
            GameObject* services = s.CreateGameObject("Services");
            services->AddComponent<Probe>(&journal);
            services->CreateChild("Marker")->AddComponent<Survivor>();
        });
        SceneManager::Register("second", [this](Scene& s) {
            // Counted apart from the journal, because building a scene and bringing it live are
            // separate steps in an asynchronous load.
            ++secondBuilds;
            s.CreateGameObject("New")->AddComponent<Probe>(&journal);
        });
    }
    Journal journal;
    int secondBuilds = 0;
};
} // namespace

TEST_F(Scenes, LoadReplacesTheActiveSceneAndKeepsPersistentTrees)
{
    ASSERT_TRUE(SceneManager::LoadScene("first"));
    // Gets the Start calls and the first updates out of the way before the journal is cleared.
    StepFrames(1);
    journal.clear();
    // The Ref turns false once its object is destroyed, so it can be tested after the load where a
    // raw pointer would dangle.
    Ref<GameObject> old(SceneManager::GetActiveScene()->FindRoot("Old"));
    ASSERT_TRUE(old);

    ASSERT_TRUE(SceneManager::LoadScene("second"));
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "second");
    // The old scene is torn down completely before the new one wakes. Services writes nothing
    // because it was moved, not destroyed, and New.Start is absent because it waits for the next
    // frame.
    EXPECT_THAT(journal, ElementsAre("Old.OnDisable", "Old.OnDestroy", "New.Awake", "New.OnEnable"));
    GameObject* services = SceneManager::GetPersistentScene()->FindRoot("Services");
    ASSERT_NE(services, nullptr) << "a child marked DontDestroyOnLoad keeps its whole tree";
    journal.clear();
    StepFrames(1);
    EXPECT_THAT(Only(journal, ".Update"), ElementsAre("Services.Update", "New.Update"))
        << "the persistent scene runs first";
}

TEST_F(Scenes, UnknownSceneChangesNothing)
{
    SceneManager::LoadScene("first");
    EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
    EXPECT_TRUE(log.Has("ERROR: SceneManager: no scene named \"nowhere\" is registered"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "first");
    // A failed request is finished at once, so isDone() alone does not mean success; failed() has
    // to be asked too.
    AsyncOperation op = SceneManager::LoadSceneAsync("nowhere");
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.failed());
}

TEST_F(Scenes, AsyncLoadBuildsOverAFrameBoundaryAndGoesLiveWhenDone)
{
    SceneManager::LoadScene("first");
    StepFrames(1);
    journal.clear();
    Ref<GameObject> old(SceneManager::GetActiveScene()->FindRoot("Old"));

    AsyncOperation op = SceneManager::LoadSceneAsync("second");
    EXPECT_FALSE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 0.0f);
    EXPECT_EQ(secondBuilds, 0);

    StepFrames(1);
    EXPECT_EQ(secondBuilds, 1) << "built in the next frame";
    EXPECT_FALSE(op.isDone());
    // 0.9 stands for built but not yet live; 1.0 is reached only on activation.
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_TRUE(old) << "the old scene runs on while the new one is pending";
    EXPECT_THAT(Only(journal, "New."), IsEmpty()) << "no lifecycle before activation";

    journal.clear();
    StepFrames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.failed());
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "second");
    // Activation comes early enough in this frame for New to get its Start and both updates in it,
    // unlike a load requested in mid-frame.
    EXPECT_THAT(Only(journal, "New."), ElementsAre("New.Awake", "New.OnEnable", "New.Start", "New.Update", "New.LateUpdate"));
    // Still one: activation uses the scene built in the previous frame instead of running the
    // builder again.
    EXPECT_EQ(secondBuilds, 1);
}

TEST_F(Scenes, LoadAskedForDuringAFrameHappensAtItsEnd)
{
    SceneManager::LoadScene("first");
    // No frame is stepped after this load, so the Start calls are still due and show up in the
    // journal below.
    auto* trigger = SceneManager::GetActiveScene()->FindRoot("Old")->GetComponent<Probe>();
    bool asked = false;
    trigger->onUpdate = [&](Probe&) {
        // std::exchange returns the old flag: false on the first update, which makes the request,
        // and true on any later one.
        if (!std::exchange(asked, true))
            SceneManager::LoadScene("second");
    };
    journal.clear();
    StepFrames(1);
    // The rest of the frame ran on the old scene; the new one went live at its end.
    EXPECT_THAT(journal, ElementsAre("Services.Start", "Old.Start", "Services.Update", "Old.Update",
                                     "Services.LateUpdate", "Old.LateUpdate", "Old.OnDisable", "Old.OnDestroy",
                                     "New.Awake", "New.OnEnable"));
}

TEST_F(Scenes, FindObjectOfTypeSearchesEveryLoadedSceneAndInactiveOnRequest)
{
    SceneManager::LoadScene("first");
    SceneManager::LoadScene("second");
    EXPECT_EQ(Object::FindObjectOfType<Survivor>()->gameObject()->name, "Marker");
    // One probe is on Services in the persistent scene, the other on New in the active scene.
    EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 2u);

    GameObject* hidden = SceneManager::GetActiveScene()->CreateGameObject("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Survivor>();
    // Removes the only Survivor on an active object, so the plain search finds nothing and only
    // the search passing true reaches Hidden.
    Object::DestroyImmediate(SceneManager::GetPersistentScene()->FindRoot("Services"));
    EXPECT_EQ(Object::FindObjectOfType<Survivor>(), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<Survivor>(true)->gameObject(), hidden);
}

TEST_F(Scenes, DontDestroyOnLoadDuringTheBuildMovesTheTreeWhenTheSceneGoesLive)
{
    SceneManager::Register("third", [](Scene& s) {
        GameObject* loader = s.CreateGameObject("Loader");
        loader->CreateChild("Logo");
        // Marks the child, not the root, during the build; the whole Loader tree must move, but
        // only once the scene is live.
        Object::DontDestroyOnLoad(loader->Find("Logo"));
        EXPECT_EQ(loader->scene(), &s) << "not moved while the scene is being built";
    });
    SceneManager::LoadScene("third");
    EXPECT_NE(SceneManager::GetPersistentScene()->FindRoot("Loader"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->FindRoot("Loader"), nullptr);
    // A further load shows that Loader really outlives its original scene.
    SceneManager::LoadScene("second");
    EXPECT_NE(SceneManager::GetPersistentScene()->FindRoot("Loader"), nullptr);
}

TEST_F(Scenes, LoadAskedForByARoutineBetweenFramesWaitsForTheFrameEnd)
{
    class Switcher : public ComponentOf<Switcher>
    {
    public:
        bool after = false;
        Routine Switch()
        {
            SceneManager::LoadScene("second");
            after = true; // the component must still exist here
            // A co_await is needed to make this function a coroutine at all.
            co_await WaitForFrame();
        }
    };
    SceneManager::Register("switch", [](Scene& s) { s.CreateGameObject("Switch")->AddComponent<Switcher>(); });
    SceneManager::LoadScene("switch");
    auto* switcher = Object::FindObjectOfType<Switcher>();
    // The body runs up to its first wait inside this call, so the load is already requested and
    // after is set when it returns.
    switcher->StartCoroutine(switcher->Switch());
    EXPECT_TRUE(switcher->after);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "switch");
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "second");
}
