/*
 * Checks component lookup, path search, sibling order, reparenting and activation on one small
 * object tree. The fixture builds the tree in a loaded scene, with markers on some objects and
 * branch B switched off, so that lookups have something to skip. Two helpers turn the found
 * pointers into names, which lets the tests compare both content and order. Reparenting is watched
 * through a probe's journal as well as through the resulting parent and child lists.
 */
#include "Probe.h"
#include "tests/support/HeadlessScene.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{
class Marker : public ComponentOf<Marker>
{
};
// Derives from Marker through the second template argument, so a lookup for Marker finds it too.
// A1 appears in the Marker results for that reason.
class SpecialMarker : public ComponentOf<SpecialMarker, Marker>
{
};

// Names in place of pointers make a failed comparison readable and keep the order of the input.
std::vector<std::string> Names(const std::vector<GameObject*>& objects)
{
    std::vector<std::string> out;
    for (GameObject* o : objects)
        out.push_back(o->name);
    return out;
}

template <class T>
std::vector<std::string> OwnerNames(const std::vector<T*>& components)
{
    std::vector<std::string> out;
    for (T* c : components)
        out.push_back(c->gameObject()->name);
    return out;
}

class Hierarchy : public HeadlessSceneTest
{
protected:
    // Root (Marker) / A (Marker) / A1 (SpecialMarker), Root / B inactive (Marker) / B1 (Marker), Root / C
    void SetUp() override
    {
        Load([this](Scene& s) {
            root = s.CreateGameObject("Root");
            root->AddComponent<Marker>();
            a = root->CreateChild("A");
            a->AddComponent<Marker>();
            a->CreateChild("A1")->AddComponent<SpecialMarker>();
            b = root->CreateChild("B");
            b->AddComponent<Marker>();
            b->CreateChild("B1")->AddComponent<Marker>();
            // Only B itself is switched off. B1 stays active on its own but counts as inactive
            // through its parent.
            b->SetActive(false);
            c = root->CreateChild("C");
        });
    }
    GameObject* root = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    Journal journal;
};
} // namespace

TEST_F(Hierarchy, ComponentLookupSkipsInactiveObjectsUnlessAsked)
{
    // The search starts at the object itself and goes depth first, each parent before its
    // children. C is missing from both lists because it has no marker.
    EXPECT_THAT(OwnerNames(root->GetComponentsInChildren<Marker>()), ElementsAre("Root", "A", "A1"));
    EXPECT_THAT(OwnerNames(root->GetComponentsInChildren<Marker>(true)), ElementsAre("Root", "A", "A1", "B", "B1"));
    EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>()->gameObject(), a->Find("A1"));
    EXPECT_EQ(b->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<Marker>(true)->gameObject(), b);
    EXPECT_EQ(c->GetComponent<Marker>(), nullptr);
    // The upward search also begins at the object itself; C has no marker, so the answer comes
    // from Root. With inactive objects included, B1 answers for itself.
    EXPECT_EQ(c->GetComponentInParent<Marker>()->gameObject(), root);
    EXPECT_EQ(b->Find("B1")->GetComponentInParent<Marker>()->gameObject(), root) << "inactive B1 and B are skipped";
    EXPECT_EQ(b->Find("B1")->GetComponentInParent<Marker>(true)->gameObject()->name, "B1");
    // The transform is an ordinary component as far as lookup is concerned.
    EXPECT_EQ(a->GetComponent<RectTransform>(), &a->transform());
    EXPECT_EQ(a->GetComponents<Marker>().size(), 1u);
}

TEST_F(Hierarchy, FindFollowsAPathOfDirectChildren)
{
    EXPECT_EQ(root->Find("A/A1"), a->Find("A1"));
    EXPECT_EQ(root->Find("B/B1")->name, "B1") << "inactive children are found";
    // Each part of the path is matched one level down, so A1 is reachable from Root only as A/A1.
    EXPECT_EQ(root->Find("A1"), nullptr) << "only direct children";
    EXPECT_EQ(root->Find("A/Missing"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);
}

TEST_F(Hierarchy, SiblingOrderCanBeReadAndChanged)
{
    EXPECT_THAT(Names(root->children()), ElementsAre("A", "B", "C"));
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_THAT(Names(root->children()), ElementsAre("C", "A", "B"));
    c->SetAsLastSibling();
    // The order is A, B, C again before this call; index 1 is the place A has after the move,
    // giving B, A, C.
    a->SetSiblingIndex(1);
    EXPECT_THAT(Names(root->children()), ElementsAre("B", "A", "C"));
    // Indices out of range are clamped: 99 puts A last, and -3 puts B first, where it already is.
    a->SetSiblingIndex(99);
    b->SetSiblingIndex(-3);
    EXPECT_THAT(Names(root->children()), ElementsAre("B", "C", "A"));
    EXPECT_EQ(root->GetChild(5), nullptr);
}

TEST_F(Hierarchy, ReparentingFollowsTheNewAncestorsActivation)
{
    GameObject* moving = c->CreateChild("Moving");
    moving->AddComponent<Probe>(&journal);
    // Drops the entries from creating the probe, so only the effects of the moves are compared.
    journal.clear();

    // B is inactive, so the move takes the probe out of an active branch and disables it, although
    // its own active flag is unchanged.
    moving->SetParent(b, false);
    EXPECT_THAT(journal, ElementsAre("Moving.OnDisable"));
    EXPECT_EQ(moving->parent(), b);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_THAT(Names(b->children()), ElementsAre("B1", "Moving"));

    journal.clear();
    // Without a parent the object becomes a root of the scene, placed after Root at index 1. It is
    // enabled again but not woken a second time.
    moving->SetParent(nullptr);
    EXPECT_THAT(journal, ElementsAre("Moving.OnEnable"));
    EXPECT_EQ(moving->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRoot(1), moving);
}

TEST_F(Hierarchy, ReparentingOntoItselfOrADescendantIsRefused)
{
    a->SetParent(a->Find("A1"));
    EXPECT_EQ(a->parent(), root);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), root);
    // One message for each refused call; a cycle would cut the branch off from Root.
    EXPECT_EQ(log.Count("cannot become a child of itself or of its descendant"), 2);

    // This object belongs to the stack frame, not to a scene. The request is refused and its
    // parent stays null.
    GameObject free("Free");
    free.SetParent(root);
    EXPECT_EQ(free.parent(), nullptr);
    EXPECT_TRUE(log.Contains("ERROR: SetParent: \"Free\" is a free-standing object"));
}

TEST_F(Hierarchy, ActiveInHierarchyFollowsEveryAncestor)
{
    GameObject* b1 = b->Find("B1");
    EXPECT_TRUE(b1->activeSelf());
    EXPECT_FALSE(b1->activeInHierarchy());
    b->SetActive(true);
    EXPECT_TRUE(b1->activeInHierarchy());
    // Switching Root off makes B1 inactive two levels down, while B keeps its own flag.
    root->SetActive(false);
    EXPECT_FALSE(b1->activeInHierarchy());
    EXPECT_TRUE(b->activeSelf());
}
