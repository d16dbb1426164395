// The child's own templates: bounded learning, the combined set a field matches, the file in
// the data folder (kept across runs, replaced whole, a damaged one set aside), and forgetting.

#include "exams/PersonalHandwriting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/log/Log.h"
#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphDrawCore.h"
#include "recognition/core/GlyphMatch.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/Stroke.h"
#include "tests/platform/storage/TempFolder.h"

using namespace Scrivio::InkMatch;

namespace
{

/// A cast glyph of one straight stroke from `from` to `to`, as a field casts it.
GlyphPtr Drawn(Vec2 from, Vec2 to, int strokes = 1)
{
    // Each stroke gets 21 evenly spaced points, and each further one is shifted 0.3 to the right:
    // two strokes from (0, -0.5) to (0, 0.5) stand at x = 0 and x = 0.3. The spacing 0.06 given to
    // CreateGlyph equals the sampleDistance set on the field in the matching test.
    StrokeArray array;
    for (int s = 0; s < strokes; ++s)
    {
        std::vector<Vec2> points;
        for (int i = 0; i <= 20; ++i)
            points.push_back(Vec2::Lerp(from, to, static_cast<float>(i) / 20.0f) + Vec2{0.3f * static_cast<float>(s), 0});
        array.push_back(std::make_shared<Stroke>(points));
    }
    return Glyph::CreateGlyph(array, 0.06f);
}

// The cast is unchecked, so the glyph must really be a GlyphNumberExtension, as stored templates
// and matched targets are here. A glyph straight from Drawn must not be passed in.
int DigitOf(const GlyphPtr& glyph)
{
    return static_cast<const GlyphNumberExtension&>(*glyph).numberRepresentation;
}

class PersonalHandwritingTest : public ::testing::Test
{
protected:
    TempFolder folder;
    // Built from folder, so it has to be declared after it: members are initialised in the order
    // they are declared.
    std::filesystem::path file = folder / PersonalHandwriting::kFileName;
};

} // namespace

TEST(PersonalTemplates, KeepsTheNewestOfEachDigitAndStrokeCount)
{
    PersonalTemplates store;
    const int kept = PersonalTemplates::kPerDigitAndStrokes;
    // Each drawing leans 0.01 further than the last, which makes them distinguishable. The limit
    // counts per digit and stroke count, so after two extra drawings k = 0 and k = 1 are gone and
    // k = 2, ending at x = 0.02, is the oldest left. The two-stroke 1 and the 7 below push nothing
    // out.
    for (int k = 0; k < kept + 2; ++k)
        ASSERT_TRUE(store.Learn(Drawn({0, -0.5f}, {0.01f * static_cast<float>(k), 0.5f}), 1));
    ASSERT_TRUE(store.Learn(Drawn({0, -0.5f}, {0, 0.5f}, 2), 1)); // another stroke count
    ASSERT_TRUE(store.Learn(Drawn({-0.5f, 0}, {0.5f, 0}), 7));     // another digit
    ASSERT_EQ(store.Templates().size(), static_cast<std::size_t>(kept + 2));
    // The two oldest one-stroke 1s went; the others keep their order.
    const GlyphPtr oldest = store.Templates().front();
    EXPECT_EQ(DigitOf(oldest), 1);
    EXPECT_EQ(oldest->Length(), 1);
    EXPECT_EQ(*oldest, *Glyph::CreateGlyph((*Drawn({0, -0.5f}, {0.02f, 0.5f})).strokes));
    EXPECT_EQ(DigitOf(store.Templates().back()), 7);
    EXPECT_EQ(store.Templates().back()->name, "personal_7");

    store.Forget();
    EXPECT_TRUE(store.Empty());
}

TEST(PersonalTemplates, LearnsACopyAndRefusesWhatIsNoDigitDrawing)
{
    PersonalTemplates store;
    const GlyphPtr drawing = Drawn({0, -0.5f}, {0, 0.5f});
    ASSERT_TRUE(store.Learn(drawing, 4));
    // Glyphs hold their strokes through shared pointers, so a store that kept the same strokes
    // would show this change in its template.
    drawing->strokes[0]->points[0] = {9, 9};
    EXPECT_NE((*store.Templates()[0])[0]->points[0], (Vec2{9, 9}));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const GlyphPtr withNaN = Drawn({0, -0.5f}, {0, 0.5f});
    withNaN->strokes[0]->points[3] = {nan, 0};
    const GlyphPtr onePoint = std::make_shared<Glyph>(StrokeArray{std::make_shared<Stroke>(std::vector<Vec2>{{0, 0}})});
    struct Case
    {
        const char* name;
        GlyphPtr drawing;
        int digit;
    };
    // The digits -1 and 10 lie just outside the allowed 0 to 9. The other rows use the valid digit
    // 3, so there the refusal has to come from the drawing.
    const Case refused[] = {
        {"digit below 0", drawing, -1},
        {"digit above 9", drawing, 10},
        {"no drawing", nullptr, 3},
        {"no strokes", std::make_shared<Glyph>(), 3},
        {"five strokes", Drawn({0, -0.5f}, {0, 0.5f}, 5), 3},
        {"a stroke of one point", onePoint, 3},
        {"a point not a number", withNaN, 3},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(store.Learn(c.drawing, c.digit));
    }
    EXPECT_EQ(store.Templates().size(), 1u);
}

TEST_F(PersonalHandwritingTest, AFieldReadsALearnedShapeAndTheStoreKeepsItAcrossRuns)
{
    // The shipped set knows only an upright 1; a flat stroke is no digit of it until learned.
    auto one = std::make_shared<GlyphNumberExtension>(Drawn({0, -0.5f}, {0, 0.5f})->strokes, "one", 1);
    auto shipped = std::make_shared<GlyphSet>(GlyphArray{one}, "digits");
    GlyphDrawCore field;
    field.sampleDistance = 0.06f;
    field.matchingMethod = Matching_Method::SqrDistanceMatchingMethod;
    int index = -2;
    GlyphMatchPtr match;
    field.OnGlyphCast.AddListener([&](int i, GlyphMatchPtr m) {
        index = i;
        match = std::move(m);
    });
    {
        PersonalHandwriting handwriting(file);
        field.targetGlyphSet = handwriting.CombinedSet(shipped);
        // Asking again with the same shipped set gives the same combined set. It is also updated
        // in place: the field is not given a new set after Learn below, yet its next cast finds
        // the learned shape.
        EXPECT_EQ(handwriting.CombinedSet(shipped), field.targetGlyphSet);
        field.Cast(Drawn({-0.5f, 0.1f}, {0.5f, -0.1f}));
        ASSERT_NE(match, nullptr);
        EXPECT_FALSE(match->Valid());

        ASSERT_TRUE(handwriting.Learn(field.castedGlyph, 7));
        field.Cast(Drawn({-0.5f, 0.1f}, {0.5f, -0.1f}));
        ASSERT_NE(match, nullptr);
        EXPECT_TRUE(match->Valid());
        // Learned templates follow the shipped ones: the shipped 1 has index 0, the new 7 index 1.
        EXPECT_EQ(index, 1);
        EXPECT_EQ(DigitOf(match->target), 7);
        EXPECT_EQ(shipped->Length(), 1); // the shipped set itself is untouched
    }

    PersonalHandwriting again(file);
    ASSERT_EQ(again.Templates().Templates().size(), 1u);
    EXPECT_EQ(DigitOf(again.Templates().Templates()[0]), 7);
    field.targetGlyphSet = again.CombinedSet(shipped);
    field.Cast(Drawn({-0.5f, 0.1f}, {0.5f, -0.1f}));
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->Valid());

    again.Forget();
    EXPECT_FALSE(std::filesystem::exists(file));
    // The field still holds the combined set it got before Forget, so the learned 7 must have been
    // taken out of that very set.
    field.Cast(Drawn({-0.5f, 0.1f}, {0.5f, -0.1f}));
    ASSERT_NE(match, nullptr);
    EXPECT_FALSE(match->Valid());
    EXPECT_TRUE(PersonalHandwriting(file).Templates().Empty());
}

TEST_F(PersonalHandwritingTest, ADamagedFileIsSetAsideAndLearningStartsAgain)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    // Only the first text is broken JSON. The others parse but break a rule of the content: the
    // version, the digit range 0 to 9, two numbers per point, or a sensible size. 1e300 is a valid
    // double but far beyond what a float can hold.
    const Case cases[] = {
        {"cut short", R"({"version": 1, "templates": [{"digit": 3, "strokes": [[[0, 0], [0.1)"},
        {"another version", R"({"version": 9, "templates": []})"},
        {"a digit out of range", R"({"version": 1, "templates": [{"digit": 12, "strokes": [[[0, 0], [0, 1]]]}]})"},
        {"a point of three numbers", R"({"version": 1, "templates": [{"digit": 1, "strokes": [[[0, 0, 0], [0, 1]]]}]})"},
        {"a point far outside any drawing", R"({"version": 1, "templates": [{"digit": 1, "strokes": [[[0, 1e300], [0, 1]]]}]})"},
    };
    int aside = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(file, c.text);
        LogCapture capture;
        PersonalHandwriting handwriting(file);
        EXPECT_TRUE(handwriting.Templates().Empty());
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].rfind("WARNING: ", 0), 0u) << capture.Lines()[0];
        // Damaged files from earlier rounds stay in the folder, so each round needs a fresh name:
        // ".damaged" first, then ".damaged-1", up to ".damaged-4" in the fifth.
        const std::filesystem::path expected =
            file.string() + (aside == 0 ? ".damaged" : ".damaged-" + std::to_string(aside));
        ++aside;
        ASSERT_TRUE(std::filesystem::exists(expected));
        EXPECT_FALSE(std::filesystem::exists(file));

        ASSERT_TRUE(handwriting.Learn(Drawn({0, -0.5f}, {0, 0.5f}), 1));
        // A second object reads the file while the first is still alive, so Learn itself must have
        // written it, not the destructor.
        EXPECT_EQ(PersonalHandwriting(file).Templates().Templates().size(), 1u);
        std::filesystem::remove(file);
    }
}
