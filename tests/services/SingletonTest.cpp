/*
 * Checks how a singleton service registers itself, turns into a duplicate and gives up its
 * registration. Two service types write their creation and update steps through a shared pointer
 * into the fixture's list, so a test can compare the exact order. The fixture registers two scene
 * builders: one makes services that survive scene loads, the other makes a second set that
 * collides with them. Tests load these scenes or add components directly, then step frames,
 * because destruction takes effect at the end of a frame.
 */
#include "services/Singleton.h"
#include "tests/support/HeadlessScene.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace
{
// Points at the running fixture's list, and is null outside that fixture, where Note drops its
// lines.
std::vector<std::string>* g_steps = nullptr;

void Note(const std::string& line)
{
    if (g_steps)
        g_steps->push_back(line);
}

// A service with a creation step of its own that runs after the base step.
class GameService : public HyperCasual::Singleton<GameService>
{
public:
    // Set on the last part of Awake, so a true value shows that the base step returned normally
    // even for a duplicate.
    bool ownStepFinished = false;
    // Copy of the base class's `doNotClear` as it stood right after the base step, kept so tests
    // can read it from outside.
    bool wasDuplicate = false;

protected:
    void Awake() override
    {
        // The base step has to come first: it decides whether this object is the registered one,
        // and the next line reads that result.
        Singleton::Awake();
        wasDuplicate = doNotClear;
        ownStepFinished = true;
        Note(gameObject()->name + ".GameService.Awake");
    }
    void Update() override { Note(gameObject()->name + ".GameService.Update"); }
};

class AdService : public HyperCasual::Singleton<AdService>
{
protected:
    void Awake() override
    {
        Singleton::Awake();
        Note(gameObject()->name + ".AdService.Awake");
    }
};

class Singletons : public HeadlessSceneTest
{
protected:
    void SetUp() override
    {
        g_steps = &steps;
        // Both services sit on one object that outlives scene loads, so loading "later" meets
        // instances that are still registered.
        SceneManager::Register("first", [](Scene& s) {
            GameObject* services = s.CreateGameObject("Services");
            services->AddComponent<GameService>();
            services->AddComponent<AdService>();
            Object::DontDestroyOnLoad(services);
        });
        SceneManager::Register("later", [](Scene& s) {
            GameObject* services = s.CreateGameObject("Services2");
            services->AddComponent<GameService>();
            services->AddComponent<AdService>();
            services->CreateChild("Child");
        });
    }
    void TearDown() override
    {
        // The engine ends while the list is still reachable; clearing the pointer afterwards keeps
        // later tests from writing into a destroyed fixture.
        HeadlessSceneTest::TearDown();
        g_steps = nullptr;
    }
    std::vector<std::string> steps;
};
} // namespace

TEST_F(Singletons, NoInstanceBeforeAnyIsCreated)
{
    EXPECT_EQ(GameService::Instance(), nullptr);
    EXPECT_EQ(AdService::Instance(), nullptr);
}

TEST_F(Singletons, DuplicateFromALaterSceneIsDestroyedAtTheEndOfItsFrame)
{
    SceneManager::LoadScene("first");
    GameService* first = GameService::Instance();
    AdService* firstAds = AdService::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(firstAds, nullptr);
    StepFrames(1);

    // Drops the lines of the first load and its frame, so the list below covers only the two
    // frames that follow.
    steps.clear();
    AsyncOperation op = SceneManager::LoadSceneAsync("later");
    StepFrames(2);
    ASSERT_TRUE(op.isDone());
    // The duplicate's components ran their creation steps to the end ...
    GameObject* duplicate = SceneManager::GetActiveScene()->FindRoot("Services2");
    ASSERT_EQ(duplicate, nullptr) << "... and the whole object is gone at the end of the frame it was created in";
    // The two Update lines are the kept service's, one per frame, with the duplicate's two Awake
    // lines between them. AdService has no Update of its own to note.
    EXPECT_THAT(steps, ElementsAre("Services.GameService.Update", "Services2.GameService.Awake",
                                   "Services2.AdService.Awake", "Services.GameService.Update"))
        << "every component of the duplicate runs its creation step; none of them updates";
    EXPECT_EQ(GameService::Instance(), first);
    EXPECT_EQ(AdService::Instance(), firstAds);
    StepFrames(1);
    EXPECT_EQ(GameService::Instance(), first);
}

TEST_F(Singletons, DuplicateStaysUsableUntilTheEndOfTheFrame)
{
    SceneManager::LoadScene("first");
    // The copy goes into the persistent scene, and the checks right after AddComponent rely on
    // Awake having run inside that call.
    GameObject* copy = SceneManager::GetPersistentScene()->CreateGameObject("Copy");
    auto* duplicate = copy->AddComponent<GameService>();
    // A Ref turns false once its object is destroyed, so it can be tested after the frame, when
    // the raw pointers must no longer be used.
    Ref<GameObject> copyRef(copy);
    EXPECT_TRUE(duplicate->ownStepFinished);
    EXPECT_TRUE(duplicate->wasDuplicate);
    EXPECT_NE(GameService::Instance(), duplicate);
    EXPECT_TRUE(copyRef);
    StepFrames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_NE(GameService::Instance(), nullptr);
}

TEST_F(Singletons, DestroyingTheRegisteredInstanceClearsItAndANewOneMayRegister)
{
    SceneManager::LoadScene("first");
    GameService* first = GameService::Instance();
    // Destroys the component alone; its object stays, which is why the AdService on it is still
    // registered afterwards.
    Object::Destroy(first);
    StepFrames(1);
    EXPECT_EQ(GameService::Instance(), nullptr);
    EXPECT_NE(AdService::Instance(), nullptr) << "registrations are per concrete type";

    GameObject* next = SceneManager::GetActiveScene()->CreateGameObject("Next");
    auto* second = next->AddComponent<GameService>();
    EXPECT_EQ(GameService::Instance(), second);
    EXPECT_FALSE(second->wasDuplicate);
}

TEST_F(Singletons, TypesRegisterIndependently)
{
    SceneManager::Register("ads only", [](Scene& s) { s.CreateGameObject("Ads")->AddComponent<AdService>(); });
    SceneManager::LoadScene("ads only");
    EXPECT_NE(AdService::Instance(), nullptr);
    EXPECT_EQ(GameService::Instance(), nullptr);
    // Adding the second type later must leave the first one's registration as it was, which the
    // name check at the end confirms.
    SceneManager::GetActiveScene()->CreateGameObject("Game")->AddComponent<GameService>();
    EXPECT_NE(GameService::Instance(), nullptr);
    EXPECT_EQ(AdService::Instance()->gameObject()->name, "Ads");
}

TEST_F(Singletons, CopyOfTheRegisteredServiceIsADuplicate)
{
    SceneManager::LoadScene("first");
    GameService* first = GameService::Instance();
    GameService* copy = Object::Instantiate(*first);
    ASSERT_NE(copy, nullptr);
    // The original's flag is false, so a true value here comes from the copy's own Awake and was
    // not carried over by copying.
    EXPECT_TRUE(copy->wasDuplicate);
    Ref<GameService> copyRef(copy);
    StepFrames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(GameService::Instance(), first);
}

TEST_F(Singletons, UncreatedServiceOnAnInactiveObjectNeverTouchesTheRegistration)
{
    SceneManager::LoadScene("first");
    GameService* first = GameService::Instance();
    GameObject* dormant = SceneManager::GetActiveScene()->CreateGameObject("Dormant");
    // Deactivated before the component is added, so Awake does not run and the service never
    // registers. Destroying it must then leave the registered instance alone.
    dormant->SetActive(false);
    dormant->AddComponent<GameService>();
    Object::Destroy(dormant);
    StepFrames(1);
    EXPECT_EQ(GameService::Instance(), first);
}

TEST(SingletonAcrossEngines, RegistrationEndsWithTheEngine)
{
    {
        // The inner block ends the harness, and with it the engine, before the last check; no
        // fixture is used because its engine would live until TearDown.
        HeadlessScene h;
        h.Load([](Scene& s) { s.CreateGameObject("S")->AddComponent<AdService>(); });
        EXPECT_NE(AdService::Instance(), nullptr);
    }
    EXPECT_EQ(AdService::Instance(), nullptr);
}
