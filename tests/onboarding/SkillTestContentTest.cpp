// The skill test's content: the shipped file, and what a broken one costs.

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "onboarding/SkillTestContent.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "progress/LessonCatalog.h"

namespace
{
// Built from a path fixed at compile time, so the test finds the content whatever folder it is run
// from.
const std::filesystem::path kContent = std::filesystem::path(INKFISH_SOURCE_DIR) / "content";

TEST(SkillTestContent, TheShippedQuestionsRiseStepByStepToRealLessons)
{
    // The content folder is shared by the whole process. It must be set before the catalog loads,
    // and it is emptied again further down so that later tests do not inherit it.
    Resources::SetContentFolder(kContent);
    const LessonCatalog catalog = LessonCatalog::Load();
    std::set<std::string> ids;
    for (const SectionDefinition& section : catalog.Sections())
        for (const LessonDefinition& lesson : section.lessons)
            ids.insert(lesson.uniqueId);
    // With an empty set every lesson would look unknown, and the failures below would point at the
    // questions instead of the catalog.
    ASSERT_FALSE(ids.empty());
    // Capturing starts after the catalog has loaded, so what is logged from here on comes from
    // loading the questions.
    LogCapture log;
    // The loader asks this callback whether a lesson exists. The set holds strings and cannot be
    // searched by a string_view, hence the conversion.
    const SkillTestContent content = SkillTestContent::Load(kContent / SkillTestContent::kContentFile,
        [&ids](std::string_view id) { return ids.count(std::string(id)) > 0; });
    Resources::SetContentFolder({});
    // The message is built only when the check fails, and then the log holds at least one line for
    // front() to return.
    EXPECT_FALSE(log.Contains("ERROR: ")) << log.Lines().front();
    EXPECT_FALSE(log.Contains("WARNING: "));
    for (std::size_t c = 0; c < content.categories.size(); ++c)
    {
        const auto& list = content.categories[c];
        SCOPED_TRACE(std::string(SkillTestContent::kCategoryKeys[c]));
        // Fatal, because front() on the next check needs a list that is not empty.
        ASSERT_GE(list.size(), 3u);
        // With no milestone passed the first question is the recommendation: it names a lesson.
        EXPECT_FALSE(list.front().lessonId.empty());
        int milestones = 0;
        for (const PanelTestSkills::SkillTestInfo& q : list)
        {
            // Two fields of one digit each can write at most 99, and the test panel takes 0 as no
            // answer, so a result outside 1 to 99 could never be given.
            EXPECT_GE(q.result, 1);
            EXPECT_LE(q.result, 99);
            if (q.scrollContent)
            {
                // A milestone can become the recommendation, so its lesson must be in the catalog
                // and the exam name must be filled in.
                ++milestones;
                EXPECT_EQ(ids.count(q.lessonId), 1u) << q.question;
                EXPECT_FALSE(q.bestPlacePanelExamName.empty());
            }
        }
        EXPECT_GE(milestones, 2);
    }
    // A child who can add within 10 is not sent back to the first addition lesson.
    const auto& addition = content.categories[1];
    EXPECT_NE(addition[3].lessonId, addition[0].lessonId);
}

TEST(SkillTestContent, BadQuestionsAreLeftOutWithALineNamingTheField)
{
    struct Case
    {
        const char* name;
        const char* document;
        const char* line; // the one line logged
        int questions;    // kept
    };
    // A logged line names the document, then the category, the index and the field. In the row
    // with a zero result addition[0] is dropped and addition[1] stays, so one question is kept. An
    // unknown lesson is only a warning and costs the milestone, not the question.
    const Case cases[] = {
        {"not JSON", "{", "ERROR: skill.json:", 0},
        {"not an object", "[1]", "ERROR: skill.json: expected an object", 0},
        {"a category that is no list", R"({"addition": 3})", "ERROR: skill.json: addition: expected an array", 0},
        {"a zero result", R"({"addition": [{"question": "1 - 1 =", "result": 0}, {"question": "1 + 1 =", "result": 2}]})",
            "ERROR: skill.json: addition[0].result: 0 is outside 1 to 99", 1},
        {"no question text", R"({"division": [{"result": 2}]})", "ERROR: skill.json: division[0].question:", 0},
        {"an unknown field", R"({"subtraction": [{"question": "3 - 1 =", "result": 2, "answer": 2}]})",
            "ERROR: skill.json: subtraction[0].unknown field \"answer\"", 0},
        {"a milestone naming no lesson",
            R"({"addition": [{"question": "1 + 1 =", "result": 2, "milestone": true, "lesson": "add-in-space"}]})",
            "WARNING: skill.json: addition[0].lesson: no lesson \"add-in-space\"; the milestone is ignored", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps the line count below from including the rows before.
        LogCapture log;
        const SkillTestContent content =
            SkillTestContent::Parse(c.document, "skill.json", [](std::string_view id) { return id == "add-within-5"; });
        EXPECT_EQ(content.QuestionCount(), c.questions);
        // Exactly one line: a bad field must not set off further messages about the same question.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.line)) << log.Lines().front();
    }
    // The question of an ignored milestone stays, as a plain question.
    const SkillTestContent kept = SkillTestContent::Parse(
        R"({"addition": [{"question": "1 + 1 =", "result": 2, "milestone": true, "lesson": "nowhere"}]})", "skill.json",
        [](std::string_view) { return false; });
    // Category 1 is addition. The callback knows no lesson at all, so the milestone flag and the
    // lesson id are both dropped, and the id cannot be recommended later.
    ASSERT_EQ(kept.categories[1].size(), 1u);
    EXPECT_FALSE(kept.categories[1][0].scrollContent);
    EXPECT_TRUE(kept.categories[1][0].lessonId.empty());
    EXPECT_EQ(kept.categories[1][0].result, 2);
}

TEST(SkillTestContent, AMissingFileIsOneErrorAndNoQuestions)
{
    // The callback accepts every id, which leaves the missing file as the only thing to report.
    // The logged name is relative to the content folder and is not the path given to Load.
    LogCapture log;
    const SkillTestContent content =
        SkillTestContent::Load("/nonexistent/skill-test.json", [](std::string_view) { return true; });
    EXPECT_EQ(content.QuestionCount(), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("ERROR: onboarding/skill-test.json: ")) << log.Lines().front();
}
} // namespace
