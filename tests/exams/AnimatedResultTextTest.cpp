// The flying label of the notebook: it flies from one label to another in the given time,
// takes the target's size and colour, reports its arrival once and disappears later; hidden
// on the way, it disappears at once without arriving.

#include "exams/AnimatedResultText.h"

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "tests/support/UiTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Holds two labels and an inactive template of the flying one. Each flight uses a fresh copy of
// the template, and the copy removes itself, so the template can serve again.
class AnimatedResultTextTest : public UiSceneTest
{
protected:
    Text* from = nullptr;
    Text* to = nullptr;
    AnimatedResultText* original = nullptr;
    int arrivals = 0;

    void SetUp() override
    {
        Load([this](Scene& s) {
            GameObject* canvas = UiTest::CreateCanvas(s);
            from = UiTest::CreateBox(canvas, "From", {200, 1500, 900, 230})->AddComponent<Text>();
            from->text = "3 + 4 = 7";
            from->fontSize = 180;
            from->color = Color::FromBytes(30, 40, 90);
            to = UiTest::CreateBox(canvas, "To", {300, 500, 900, 100})->AddComponent<Text>();
            to->fontSize = 80;
            to->color = Color::FromBytes(40, 70, 140);
            GameObject* flying = UiTest::CreateBox(canvas, "Flying", {0, 0, 900, 230});
            flying->AddComponent<Text>();
            original = flying->AddComponent<AnimatedResultText>();
            // The template stays switched off, which is why Fly has to activate the copy before
            // starting it.
            flying->SetActive(false);
        });
        StepFrames(1);
    }

    AnimatedResultText* Fly()
    {
        AnimatedResultText* copy = Object::Instantiate(*original, original->gameObject()->parent());
        copy->gameObject()->SetActive(true);
        // Half a second of flight, then one second of rest before the copy disappears. The
        // callback captures the fixture and counts into its member.
        copy->StartAnimation(*from, *to, 0.5f, 1.0f, [this] { ++arrivals; });
        return copy;
    }
};
} // namespace

TEST_F(AnimatedResultTextTest, FliesToTheTargetAndTakesItsLook)
{
    // A Ref turns false once the object is destroyed, so the test can ask about the copy after it
    // has gone.
    Ref<AnimatedResultText> copy = Fly();
    EXPECT_EQ(copy->resultText->text, "3 + 4 = 7");
    EXPECT_EQ(copy->resultText->fontSize, 180);
    // Half of the 0.5 s flight, so the label must lie strictly between its two ends.
    StepSeconds(0.25f);
    const Vector2 halfway = copy->transform().position();
    EXPECT_LT(halfway.y, from->transform().position().y);
    EXPECT_GT(halfway.y, to->transform().position().y);
    EXPECT_LT(copy->transform().localScale.x, 1.0f) << "shrinks toward the smaller target";
    EXPECT_EQ(arrivals, 0);

    // 0.55 s in total, just past the arrival at 0.5 s.
    StepSeconds(0.3f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(copy->IsFlying());
    EXPECT_NEAR(copy->transform().position().x, to->transform().position().x, 0.01f);
    EXPECT_NEAR(copy->transform().position().y, to->transform().position().y, 0.01f);
    // On arrival the smaller size is carried by the font and no longer by the scale, which is back
    // at 1.
    EXPECT_EQ(copy->resultText->fontSize, 80) << "drawn at the target's own size";
    EXPECT_FLOAT_EQ(copy->transform().localScale.x, 1.0f);
    EXPECT_EQ(copy->resultText->color, to->color);

    // 1.45 s in total, still short of the removal due at 1.5 s; the next step leads to 1.65 s and
    // past it.
    StepSeconds(0.9f);
    EXPECT_TRUE(copy) << "stays a second after arriving";
    StepSeconds(0.2f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(original) << "the template stays";
}

TEST_F(AnimatedResultTextTest, HiddenOnTheWayItDisappearsWithoutArriving)
{
    Ref<AnimatedResultText> copy = Fly();
    StepSeconds(0.2f);
    copy->gameObject()->SetActive(false);
    // The removal is checked after a frame has run, not straight after the label is hidden.
    StepFrames(1);
    EXPECT_FALSE(copy);
    // 0.7 s in total, beyond the 0.5 s at which the flight would have ended, so a late arrival
    // would be counted here.
    StepSeconds(0.5f);
    EXPECT_EQ(arrivals, 0);
}
