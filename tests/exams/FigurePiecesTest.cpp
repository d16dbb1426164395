// The pieces of the counting pages on their own: where figures go, what an exam may ask of
// the pages, the writing hint's strokes and the pictures' fallback.

#include "exams/DigitHintAnimation.h"
#include "exams/ExamInfo.h"
#include "exams/FigureGroup.h"
#include "exams/FigurePageLimits.h"
#include "exams/FigurePictures.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "tests/support/HeadlessScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using Scrivio::InkMatch::StrokeArray;
using Scrivio::InkMatch::Vec2;

namespace
{
// Built from the source folder given at compile time, so the tests find the shipped content
// whatever directory they are started from.
const std::filesystem::path kContent = std::filesystem::path(INKFISH_SOURCE_DIR) / "content";

// Scope guard for the content folder, which is static state of Resources shared by the whole test
// program. Declare it before anything that loads content, and keep it alive as long as loading
// goes on.
struct ContentFolder
{
    explicit ContentFolder(const std::filesystem::path& folder) { Resources::SetContentFolder(folder); }
    // Runs on an early return from a failed assertion as well, so the folder set here does not
    // carry over into the next test.
    ~ContentFolder() { Resources::SetContentFolder({}); }
};
} // namespace

TEST(FigureGroup, FiguresFitTheirBoxAndNeverOverlap)
{
    // A tall, a wide and a square box, because the shape of the box may decide how figures are put
    // in rows.
    for (Vector2 box : {Vector2{590.0f, 830.0f}, Vector2{1300.0f, 920.0f}, Vector2{400.0f, 400.0f}})
        for (int count = 1; count <= 20; ++count)
        {
            SCOPED_TRACE(std::to_string(count) + " in " + std::to_string(box.x) + " x " + std::to_string(box.y));
            const FigureArrangement a = ArrangeFigures(count, box);
            ASSERT_EQ(a.centres.size(), static_cast<std::size_t>(count));
            // A lower bound on size, without which tiny figures would pass the fit and overlap
            // checks. In the box 400 high the side must exceed 33.3.
            EXPECT_GT(a.side, box.y / 12.0f) << "big enough to count";
            for (std::size_t i = 0; i < a.centres.size(); ++i)
            {
                const Vector2 c = a.centres[i];
                // Centres are measured from the middle of the box, so a figure fits when its
                // centre's offset plus half its side stays within half the box. In a box 400 wide,
                // a figure of side 80 may sit up to 160 from the middle. The 0.01 absorbs
                // rounding.
                EXPECT_LE(std::abs(c.x) + a.side * 0.5f, box.x * 0.5f + 0.01f);
                EXPECT_LE(std::abs(c.y) + a.side * 0.5f, box.y * 0.5f + 0.01f);
                for (std::size_t j = i + 1; j < a.centres.size(); ++j)
                {
                    const Vector2 d = c - a.centres[j];
                    // Equal upright squares are apart as soon as one axis separates them by a full
                    // side, hence the larger of the two distances. With side 80, an offset of (80,
                    // 10) passes, while (60, 60) fails although those centres are about 85 apart.
                    EXPECT_GE(std::max(std::abs(d.x), std::abs(d.y)), a.side) << i << " and " << j;
                }
            }
        }
    EXPECT_TRUE(ArrangeFigures(0, {100.0f, 100.0f}).centres.empty());
}

TEST(FigureGroup, SmallCountsAreDiceFacesAndLargerOnesRowsOfFive)
{
    // Five: the four corners and the middle, like a die.
    const FigureArrangement five = ArrangeFigures(5, {300.0f, 300.0f});
    // Centres are listed row by row, so the middle of the die face is the third of five: two come
    // before it and two after.
    EXPECT_NEAR(five.centres[2].x, 0.0f, 0.01f);
    EXPECT_NEAR(five.centres[2].y, 0.0f, 0.01f);
    // Eight in a wide box: a full row of five over a row of three starting at the left.
    const FigureArrangement eight = ArrangeFigures(8, {1000.0f, 500.0f});
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(eight.centres[static_cast<std::size_t>(i)].y, eight.centres[0].y, 0.01f);
    // y grows upwards, so a lower row has the smaller value. Index 5 is the first figure after the
    // full row 0 to 4, and its x must match that of index 0.
    EXPECT_LT(eight.centres[5].y, eight.centres[0].y);
    EXPECT_NEAR(eight.centres[5].x, eight.centres[0].x, 0.01f);
    // Sixteen: the second ten sits further from the first than two rows of one ten.
    const FigureArrangement sixteen = ArrangeFigures(16, {1000.0f, 1000.0f});
    // Rows of sixteen begin at indices 0, 5, 10 and 15. The step from 0 to 5 lies inside the first
    // ten, the one from 5 to 10 crosses into the second. With a row step of 150 the crossing has
    // to be more than 180.
    const float rowStep = sixteen.centres[0].y - sixteen.centres[5].y;
    EXPECT_GT(sixteen.centres[5].y - sixteen.centres[10].y, rowStep * 1.2f);
}

TEST(FigurePageLimits, ExamsBeyondThePagesAreNamed)
{
    // Makes an exam of one authored question. The rows below leave count at 1, and questions are
    // numbered from 1 in the messages, hence "question 1" throughout.
    auto exam = [](LayoutType layout, std::vector<int> values, int count = 1) {
        ExamInfo e;
        e.name = "E";
        e.layoutType = layout;
        e.questionsCount = count;
        e.predefinedQuestions = std::vector<PredefinedQuestion>{PredefinedQuestion{std::move(values), "+"}};
        return e;
    };
    struct Row
    {
        const char* what;
        ExamInfo exam;
        FigurePageLimits limits;
        const char* problem; // "" when the exam fits
    };
    // Each group is checked on its own: 11 and 2 add up to only 13 but still fail, because one
    // side holds at most 10. Zero depends on the page, refused where figures are counted and
    // accepted where the digit is written.
    const Row rows[] = {
        {"count of 20 fits", exam(LayoutType::CountAndWriteLayout, {20}), {}, ""},
        {"count of 21", exam(LayoutType::CountAndWriteLayout, {21}), {}, "question 1: a group of 21 figures, the page shows 1 to 20"},
        {"count of 0", exam(LayoutType::CountAndWriteLayout, {0}), {}, "question 1: a group of 0 figures, the page shows 1 to 20"},
        {"writing 0 shows no figures", exam(LayoutType::HowToDrawLayout, {0}), {}, ""},
        {"writing 100", exam(LayoutType::HowToDrawLayout, {100}), {}, "question 1: a group of 100 figures, the page shows 0 to 20"},
        {"eleven on one side", exam(LayoutType::Figures, {11, 2}), {}, "question 1: 11 pictures, a group shows 0 to 10"},
        {"three groups", exam(LayoutType::Figures, {1, 2, 3}), {}, "question 1: more than two groups of pictures"},
        {"tap page of three buttons", exam(LayoutType::FiguresTapNumber, {1, 2}), {10, 20, 3, 24}, "the tap page has 3 answer buttons, it needs 4"},
        {"text pages are not checked", exam(LayoutType::SingleNumber, {500}), {}, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The whole message is compared, so a change of wording in FigurePageProblem has to be
        // made in these rows as well.
        EXPECT_EQ(FigurePageProblem(row.exam, row.limits), row.problem);
    }
}

TEST(DigitHintAnimation, EveryDigitIsWrittenInTheTaughtOrderAndDirection)
{
    ContentFolder content(kContent);
    struct Row
    {
        int digit;
        std::size_t strokes;
        Vec2 start;      // roughly where the pen starts ([-0.5, 0.5] frame)
        Vec2 firstMove;  // the direction of the first stretch of the pen
    };
    // Directions with y upwards. They need not have length 1, since the cosine below divides by
    // both lengths.
    const Vec2 left{-1.0f, 0.0f}, down{0.0f, -1.0f}, right{1.0f, 0.0f}, downLeft{-0.7f, -0.7f};
    const Row rows[] = {
        {0, 1, {0.0f, 0.5f}, downLeft},  // from the top going left
        {1, 1, {0.0f, 0.5f}, down},
        {2, 1, {-0.35f, 0.3f}, {0.5f, 0.9f}}, // from the top-left, up and round
        {3, 1, {-0.25f, 0.4f}, right},
        {4, 2, {-0.15f, 0.5f}, {-0.3f, -0.95f}}, // open: down to the left, across, then the tall stroke
        {5, 2, {-0.3f, 0.5f}, down},      // down first; the hat comes last
        {6, 1, {0.2f, 0.5f}, left},
        {7, 1, {-0.3f, 0.5f}, right},     // across, then down
        {8, 1, {0.0f, 0.5f}, downLeft},   // the S begins to the left
        {9, 2, {0.25f, 0.35f}, left},     // the loop anticlockwise, then the stroke down
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.digit);
        const std::shared_ptr<const StrokeArray> strokes = DigitHintAnimation::StrokesOf(row.digit);
        ASSERT_NE(strokes, nullptr);
        ASSERT_EQ(strokes->size(), row.strokes);
        const auto& first = *(*strokes)[0];
        EXPECT_LT(Vec2::Distance(first[0], row.start), 0.2f);
        // The move is taken to the fifth point, or to the last one of a shorter stroke, so a tiny
        // first segment does not decide the direction alone.
        const Vec2 move = first[std::min(4, first.Length() - 1)] - first[0];
        const float cosine = (move.x * row.firstMove.x + move.y * row.firstMove.y) / (move.Length() * row.firstMove.Length());
        // A cosine above 0.6 allows about 53 degrees either way: enough for a hand-drawn curve,
        // yet a stroke running backwards gives a negative value and fails.
        EXPECT_GT(cosine, 0.6f) << "first move " << move.x << ", " << move.y;
    }
    // The last strokes that have a fixed direction: the 4's tall stroke and the 9's go down,
    // the 5's hat goes right.
    for (auto [digit, direction] : {std::pair{4, down}, std::pair{9, down}, std::pair{5, right}})
    {
        const auto& last = *DigitHintAnimation::StrokesOf(digit)->back();
        // From the first to the last point, so bends on the way do not count. The directions used
        // here have length 1, and only the move has to be divided by its length; 0.9 allows about
        // 26 degrees.
        const Vec2 move = last[last.Length() - 1] - last[0];
        EXPECT_GT((move.x * direction.x + move.y * direction.y) / move.Length(), 0.9f) << digit;
    }
}

class DigitHintTest : public ::testing::Test, public HeadlessScene
{
};

TEST_F(DigitHintTest, InkFollowsTheFingerAlongTheStrokes)
{
    ContentFolder content(kContent);
    DigitHintAnimation* hint = nullptr;
    Load([&](Scene& s) {
        GameObject* object = s.CreateGameObject("Hint");
        object->transform().sizeDelta = Vector2{200.0f, 200.0f};
        hint = object->AddComponent<DigitHintAnimation>();
        GameObject* finger = object->CreateChild("Finger");
        hint->finger = finger;
    });
    StepFrames(1);
    hint->SetDigit(7);
    const float round = hint->RoundSeconds();
    // A round has to be longer than its two pauses, or no time would be left for the drawing
    // itself.
    ASSERT_GT(round, DigitHintAnimation::kStartPauseSeconds + DigitHintAnimation::kEndPauseSeconds);
    const auto strokes = DigitHintAnimation::StrokesOf(7);
    // 7 has a single stroke, so its points are the whole path. That is what lets inkPoints() be
    // compared with this stroke's length at the end.
    const auto& stroke = *(*strokes)[0];

    hint->ShowAt(0.0f);
    EXPECT_EQ(hint->inkPoints(), 0) << "no ink before the pen starts";
    EXPECT_LT(Vec2::Distance(hint->penPoint(), stroke[0]), 1e-4f);
    int before = 0;
    // The last sample falls within 0.2 s of the end of the round. The checks after the loop rely
    // on the end pause holding the finished digit at that moment.
    for (float t = 0.4f; t < round; t += 0.2f)
    {
        hint->ShowAt(t);
        EXPECT_GE(hint->inkPoints(), before) << "ink only grows during a round, t = " << t;
        before = hint->inkPoints();
        // The pen is on the stroke: near one of its segments.
        float nearest = 1.0f;
        // The distance is taken to the points of the stroke, not to the lines between them.
        // Halfway between points 0.1 apart the pen is 0.05 from the nearest, still under the 0.06
        // allowed.
        for (int k = 0; k < stroke.Length(); ++k)
            nearest = std::min(nearest, Vec2::Distance(hint->penPoint(), stroke[k]));
        EXPECT_LT(nearest, 0.06f) << "t = " << t;
    }
    EXPECT_EQ(hint->inkPoints(), stroke.Length()) << "the whole digit rests at the end";
    EXPECT_LT(Vec2::Distance(hint->penPoint(), stroke[stroke.Length() - 1]), 1e-4f);
    EXPECT_TRUE(hint->finger->activeSelf());
}

TEST(FigurePictures, ABrokenPictureOrListFallsBackToPlainShapes)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "inkfish-figure-pictures";
    std::filesystem::create_directories(folder / "pictures");
    // This list is sound but its picture does not exist. Both files are written through temporary
    // streams, which close at the end of their statement, so the text is on disk before Load reads
    // it.
    std::ofstream(folder / "pictures" / "list.json")
        << R"({"kinds": [{"name": "fish", "plural": "fish", "picture": "pictures/nowhere", "color": [10, 20, 30]}]})";
    // Cut off in the middle of the array, so it cannot be parsed as JSON and no kind can be taken
    // from it.
    std::ofstream(folder / "pictures" / "broken.json") << R"({"kinds": [)";
    ContentFolder content(folder);
    LogCapture log;
    FigurePictures pictures;
    const std::vector<FigureKind> kinds = pictures.Load("pictures/list");
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0].plural, "fish");
    EXPECT_EQ(kinds[0].color, Color::FromBytes(10, 20, 30)) << "the disc keeps the kind's colour";

    const std::vector<FigureKind> fallback = pictures.Load("pictures/broken");
    EXPECT_GE(fallback.size(), 2u);
    // The capture spans both loads, so one line in total means that the missing picture is passed
    // over quietly and only the unreadable list warns.
    EXPECT_EQ(log.Lines().size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test; whatever
    // follows in the message is left open.
    EXPECT_EQ(log.Lines().at(0).rfind("WARNING: figures: pictures/broken lists no kinds", 0), 0u) << log.Lines().at(0);
    std::filesystem::remove_all(folder);
}
