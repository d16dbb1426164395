/*
 * Checks what Instantiate copies, where the copy lands and which callbacks it receives. The
 * fixture holds a template outside the scene, whose two linked components refer to each other, to
 * objects inside the template and to one outside it. Tests copy the template, or a part of it, and
 * compare the copy's references with both sides. References into the copied subtree must move to
 * the copy, and all others must stay as they were.
 */
#include "Probe.h"
#include "tests/support/HeadlessScene.h"

#include <gmock/gmock.h>

#include <memory>

using ::testing::ElementsAre;

namespace
{
class Linked : public ComponentOf<Linked>
{
public:
    int value = 0;
    Ref<GameObject> inside;          // an object in the copied subtree
    Ref<Linked> sibling;             // a component in the copied subtree
    Ref<GameObject> outside;         // an object elsewhere
    std::vector<Ref<GameObject>> list;
    // A plain pointer is not retargeted by itself as the Ref members are, so the override below
    // has to do it.
    GameObject* raw = nullptr;       // kept up to date through RemapReferences

    // Runs on the copy, whose raw still holds the pointer taken over from the original. The map
    // answers with the counterpart made for it.
    void RemapReferences(const CloneMap& map) override { raw = map.Map(raw); }
};

class NotCopyable : public ComponentOf<NotCopyable>
{
public:
    // Declaring the copy constructor, even as deleted, suppresses the implicit default one, which
    // AddComponent needs here.
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
    std::unique_ptr<int> owned;
};

class Copies : public HeadlessSceneTest
{
protected:
    void SetUp() override
    {
        Load([this](Scene& s) {
            container = s.CreateGameObject("Container");
            elsewhere = s.CreateGameObject("Elsewhere");
        });
        // A free-standing template: Flying (Linked) / Label (Linked).
        templ = std::make_unique<GameObject>("Flying");
        templ->transform().anchoredPosition = {10.0f, 20.0f};
        templ->transform().localRotation = 30.0f;
        root = templ->AddComponent<Linked>();
        label = templ->CreateChild("Label");
        leaf = label->AddComponent<Linked>();
        root->value = 7;
        root->inside = label;
        root->sibling = leaf;
        root->outside = elsewhere;
        // Mixes two targets inside the subtree with one outside, so the list shows both treatments
        // side by side.
        root->list = {label, elsewhere, templ.get()};
        root->raw = label;
        // Closes a cycle with the root's sibling reference. Neither component can be fully
        // retargeted until both copies exist.
        leaf->sibling = root;
    }
    GameObject* container = nullptr;
    GameObject* elsewhere = nullptr;
    std::unique_ptr<GameObject> templ;
    Linked* root = nullptr;
    Linked* leaf = nullptr;
    GameObject* label = nullptr;
    Journal journal;
};
} // namespace

TEST_F(Copies, CopyIsDeepAndItsRefsPointIntoTheCopy)
{
    GameObject* copy = Object::Instantiate(*templ, container);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Flying(Clone)");
    EXPECT_EQ(copy->parent(), container);
    GameObject* copyLabel = copy->Find("Label");
    ASSERT_NE(copyLabel, nullptr);
    // Must be a new object; with a shared label the reference checks below would prove nothing.
    ASSERT_NE(copyLabel, label);
    auto* copyRoot = copy->GetComponent<Linked>();
    auto* copyLeaf = copyLabel->GetComponent<Linked>();
    ASSERT_NE(copyRoot, root);

    EXPECT_EQ(copyRoot->value, 7);
    EXPECT_EQ(copyRoot->inside.get(), copyLabel);
    EXPECT_EQ(copyRoot->sibling.get(), copyLeaf);
    EXPECT_EQ(copyLeaf->sibling.get(), copyRoot);
    EXPECT_EQ(copyRoot->outside.get(), elsewhere) << "references out of the subtree are kept";
    // The first and last entries move to the copy's label and root, while the middle one still
    // points at the outside object.
    EXPECT_THAT(copyRoot->list, ElementsAre(Ref<GameObject>(copyLabel), Ref<GameObject>(elsewhere), Ref<GameObject>(copy)));
    EXPECT_EQ(copyRoot->raw, copyLabel);
    EXPECT_EQ(copy->transform().anchoredPosition, Vector2(10.0f, 20.0f));
    EXPECT_FLOAT_EQ(copy->transform().localRotation, 30.0f);

    // The template is untouched and independent.
    EXPECT_EQ(root->inside.get(), label);
    EXPECT_EQ(leaf->sibling.get(), root);
    // Changes the copy first and then reads the template, which shows that the two share no
    // values.
    copyRoot->value = 99;
    copy->transform().anchoredPosition = {0.0f, 0.0f};
    EXPECT_EQ(root->value, 7);
    EXPECT_EQ(templ->transform().anchoredPosition, Vector2(10.0f, 20.0f));
}

TEST_F(Copies, CopyGetsItsOwnLifecycleAndTheTemplateNone)
{
    templ->AddComponent<Probe>(&journal);
    label->AddComponent<Probe>(&journal);
    GameObject* copy = Object::Instantiate(*templ, container);
    // The whole subtree wakes before any part of it is enabled, parent first in both passes. Only
    // the root's name gets the suffix.
    EXPECT_THAT(journal, ElementsAre("Flying(Clone).Awake", "Label.Awake", "Flying(Clone).OnEnable", "Label.OnEnable"));
    journal.clear();
    StepFrames(1);
    EXPECT_THAT(Only(journal, ".Start"), ElementsAre("Flying(Clone).Start", "Label.Start"));
    journal.clear();
    Object::Destroy(copy);
    StepFrames(1);
    // Two entries, one for each probe of the copy. The template's probes add none, and the
    // template itself survives.
    EXPECT_EQ(Only(journal, ".OnDestroy").size(), 2u);
    EXPECT_NE(templ->GetComponent<Probe>(), nullptr);
}

TEST_F(Copies, InactiveTemplateGivesAnInactiveCopyThatSleepsUntilActivated)
{
    templ->AddComponent<Probe>(&journal);
    templ->SetActive(false);
    GameObject* copy = Object::Instantiate(*templ, container);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(journal.empty());
    // The first activation brings the delayed Awake and then OnEnable. Until then the copy's probe
    // wrote nothing.
    copy->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("Flying(Clone).Awake", "Flying(Clone).OnEnable"));
}

TEST_F(Copies, CopyOfAComponentReturnsItsCounterpart)
{
    // Passing a component copies the whole object that carries it, here Label, and returns the
    // matching component of the copy.
    Linked* copyLeaf = Object::Instantiate(*leaf, container);
    ASSERT_NE(copyLeaf, nullptr);
    EXPECT_NE(copyLeaf, leaf);
    EXPECT_EQ(copyLeaf->gameObject()->name, "Label(Clone)");
    EXPECT_EQ(copyLeaf->sibling.get(), root) << "the root is outside the copied subtree";
}

TEST_F(Copies, CopyOfALiveObjectWithoutParentBecomesARootOfTheActiveScene)
{
    GameObject* first = Object::Instantiate(*templ, container);
    // The source is itself a copy, so the suffix is added a second time and its references move
    // again, now to the second copy's own label.
    GameObject* second = Object::Instantiate(*first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(second->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(second->name, "Flying(Clone)(Clone)");
    EXPECT_EQ(second->GetComponent<Linked>()->inside.get(), second->Find("Label"));
}

TEST_F(Copies, ComponentThatCannotBeCopiedIsLeftOutWithAnError)
{
    templ->AddComponent<NotCopyable>();
    GameObject* copy = Object::Instantiate(*templ, container);
    EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
    // One component that cannot be copied does not stop the others or the object as a whole.
    EXPECT_NE(copy->GetComponent<Linked>(), nullptr);
    EXPECT_TRUE(log.Contains("ERROR: Instantiate: a component of \"Flying\" cannot be copied"));
}

TEST(CopiesWithoutScene, NoParentAndNoSceneGivesNullAndAnError)
{
    // The harness runs without loading a scene, so the copy has neither a parent nor an active
    // scene to go to.
    HeadlessScene harness;
    GameObject templ("Lonely");
    EXPECT_EQ(Object::Instantiate(templ), nullptr);
    EXPECT_TRUE(harness.log.Contains("ERROR: Instantiate: no parent and no loaded scene"));
}
