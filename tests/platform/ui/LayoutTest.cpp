/*
 * Checks how layout groups, fitters and layout elements size and place children, without a scene
 * or frame loop. Each test configures a root object and its children, forces an immediate layout
 * pass and compares the resulting rectangles. Text is measured through the current graphics
 * device, a global that the fixture points at its own null device for the length of a test.
 * Positions are relative to the root's pivot with y pointing up, so anything below or left of the
 * pivot is negative.
 */
#include "platform/device/GraphicsDevice.h"
#include "platform/device/NullGraphicsDevice.h"
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

namespace
{
/// A free-standing group object (pivot at the centre) with a null device for text metrics.
class LayoutTest : public ::testing::Test
{
protected:
    NullGraphicsDevice device;
    GameObject root{"Root"};

    void SetUp() override { GraphicsDevice::SetCurrent(&device); }
    // The device is a member and dies with the fixture, so the global pointer must be cleared
    // first or it would dangle.
    void TearDown() override { GraphicsDevice::SetCurrent(nullptr); }

    // The defaults of -1 mean that the child states no flexible size or minimum; they add nothing
    // to the group's totals.
    GameObject* AddChild(const char* name, float prefW, float prefH, float flexW = -1.0f, float minW = -1.0f)
    {
        GameObject* child = root.CreateChild(name);
        auto* e = child->AddComponent<LayoutElement>();
        e->preferredWidthValue = prefW;
        e->preferredHeightValue = prefH;
        e->flexibleWidthValue = flexW;
        e->minWidthValue = minW;
        return child;
    }

    // A layout pass does not follow from setting a field, so this has to be called after every
    // change and before any rectangle is read.
    void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(root.transform()); }

    static void ExpectRect(const GameObject* o, Rect expected)
    {
        SCOPED_TRACE(o->name);
        const Rect r = o->transform().LocalRectInParent();
        EXPECT_NEAR(r.xMin(), expected.xMin(), 1e-3f);
        EXPECT_NEAR(r.yMin(), expected.yMin(), 1e-3f);
        EXPECT_NEAR(r.width, expected.width, 1e-3f);
        EXPECT_NEAR(r.height, expected.height, 1e-3f);
    }
};

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingAndSpacing)
{
    root.transform().sizeDelta = {400, 1000}; // local rect -200..200 × -500..500
    auto* group = root.AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. Width left for children is 400 - 10 - 20 = 370,
    // starting at x = -190. A's top is 500 - 30 = 470, so its bottom is 370; B starts 5 lower at
    // 365 and ends at 165.
    group->padding = RectOffset{10, 20, 30, 40};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    GameObject* a = AddChild("A", 0, 100);
    GameObject* b = AddChild("B", 0, 200);
    // Neither this child nor the ignored one may take up height or cause extra spacing. Their 999
    // units would be obvious in the preferred height of 375.
    GameObject* hidden = AddChild("Hidden", 0, 999);
    hidden->SetActive(false);
    GameObject* ignored = AddChild("Ignored", 0, 999);
    ignored->GetComponent<LayoutElement>()->ignore = true;
    Rebuild();
    ExpectRect(a, Rect{-190, 370, 370, 100});
    ExpectRect(b, Rect{-190, 165, 370, 200});
    EXPECT_FLOAT_EQ(group->preferredHeight(), 30 + 100 + 5 + 200 + 40);
    EXPECT_FLOAT_EQ(group->minWidth(), 30) << "padding only: the children have no width opinion";
}

TEST_F(LayoutTest, AlignmentPlacesUncontrolledChildrenWhenNothingIsFlexible)
{
    root.transform().sizeDelta = {400, 100};
    auto* group = root.AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    // With control off the children keep their own 50 × 50 size, and with expansion off the spare
    // room stays free for the alignment to distribute.
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    struct Row
    {
        TextAnchor alignment;
        float firstLeft;
        float bottom;
    } rows[] = {{TextAnchor::UpperLeft, -200, 0}, {TextAnchor::MiddleCenter, -55, -25}, {TextAnchor::LowerRight, 90, -50}};
    GameObject* a = root.CreateChild("A");
    GameObject* b = root.CreateChild("B");
    a->transform().sizeDelta = b->transform().sizeDelta = {50, 50};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(static_cast<int>(row.alignment));
        group->childAlignment = row.alignment;
        Rebuild();
        ExpectRect(a, Rect{row.firstLeft, row.bottom, 50, 50});
        ExpectRect(b, Rect{row.firstLeft + 60, row.bottom, 50, 50});
    }
}

TEST_F(LayoutTest, SpaceIsSharedByFlexibleSizeAndShortSpaceLerpsFromMinimum)
{
    root.transform().sizeDelta = {600, 100};
    auto* group = root.AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    // Both children prefer 100 and need at least 50; only their flexible weights, 1 and 3, differ.
    GameObject* a = AddChild("A", 100, 10, 1.0f, 50.0f);
    GameObject* b = AddChild("B", 100, 10, 3.0f, 50.0f);
    Rebuild();
    ExpectRect(a, Rect{-300, -50, 200, 100}); // 100 + 400 × 1/4; height forced to the full 100
    ExpectRect(b, Rect{-100, -50, 400, 100});

    // 150 lies halfway between the two totals, so each child gets 50 + (100 - 50) × 0.5 = 75. The
    // flexible weights play no part when there is no surplus.
    root.transform().sizeDelta = {150, 100}; // between the minimum (100) and the preferred (200)
    Rebuild();
    ExpectRect(a, Rect{-75, -50, 75, 100});
    ExpectRect(b, Rect{0, -50, 75, 100});
}

TEST_F(LayoutTest, FitterSizesTheGroupAroundWrappedText)
{
    // Null metrics: each character is half the size wide, a line 1.25 × the size high.
    root.transform().sizeDelta = {180, 10};
    root.transform().pivot = {0.5f, 1.0f}; // grows downward from its top edge
    auto* group = root.AddComponent<VerticalLayoutGroup>();
    group->padding = RectOffset{10, 10, 10, 10};
    group->spacing = 4;
    group->childForceExpandHeight = false;
    auto* fitter = root.AddComponent<ContentSizeFitter>();
    // Only the height is fitted. The width stays at 180, which leaves 160 for the labels after
    // padding and decides where they wrap.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* one = root.CreateChild("One")->AddComponent<Text>();
    one->fontSize = 40;
    one->text = "aa";
    Text* two = root.CreateChild("Two")->AddComponent<Text>();
    two->fontSize = 40;
    two->text = "aa bb cc"; // 160 wide: exactly the width available
    Rebuild();
    EXPECT_FLOAT_EQ(two->transform().rect().width, 160);
    EXPECT_FLOAT_EQ(two->preferredHeight(), 50) << "one line of 50: the height sees the final width";
    EXPECT_FLOAT_EQ(root.transform().rect().height, 10 + 50 + 4 + 50 + 10);
    EXPECT_FLOAT_EQ(root.transform().rect().yMax(), 0) << "the pivot edge stays put";

    // Eleven characters at 20 each exceed 160, so the label needs two lines of 50. The height must
    // be worked out after the width is assigned, or the group would keep its old height of 124
    // instead of growing to 174.
    two->text = "aa bb cc dd"; // 220 wide: wraps after "cc"
    Rebuild();
    EXPECT_FLOAT_EQ(two->preferredWidth(), 220);
    EXPECT_FLOAT_EQ(two->preferredHeight(), 100);
    EXPECT_FLOAT_EQ(root.transform().rect().height, 10 + 50 + 4 + 100 + 10);
    // The bottom edge counts down from the root's top at 0: padding, first label, spacing, then
    // this label's own height, giving -164.
    ExpectRect(two->gameObject(), Rect{-80, -10 - 50 - 4 - 100, 160, 100});

    // A fitter on a label alone takes its unwrapped width.
    GameObject label("Label");
    Text* text = label.AddComponent<Text>();
    text->fontSize = 20;
    text->text = "hello";
    label.AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(label.transform());
    EXPECT_FLOAT_EQ(label.transform().rect().width, 50);
}

TEST_F(LayoutTest, ElementPriorityAndDefaults)
{
    GameObject o("O");
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(o.transform()), 0) << "no element: 0";
    Image* image = o.AddComponent<Image>();
    image->sprite = Sprite::FromTexture(Texture{1, 64, 32});
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(o.transform()), 64);
    auto* e = o.AddComponent<LayoutElement>();
    e->preferredWidthValue = 10;
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(o.transform()), 10) << "LayoutElement has priority";
    // The minimum overrides a smaller preferred size: the larger of 10 and 20 wins.
    e->minWidthValue = 20;
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(o.transform()), 20) << "never below the minimum";
    // A disabled element no longer takes part, so the answer comes from the image, whose sprite is
    // 32 high.
    e->SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(o.transform()), 32);
}
} // namespace
