/*
 * Tests how lesson sections are read, from the shipped content down to single broken fields.
 * Sections enter the catalogue as text through AddSectionText or as a folder through Load; lessons
 * that pass can be listed and found, and refused ones leave a line in the log. The shipped exams
 * are also played through the question generator with fixed seeds, to show that the numbers in the
 * content give usable questions. A LogCapture is set up before the catalogue, because the lines
 * are written while sections are being read.
 */
#include "progress/LessonCatalog.h"

#include "exams/QuestionGenerator.h"
#include "platform/engine/util/Random.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
// Built from the source folder set at compile time, so the test does not depend on the directory
// it is run from.
std::filesystem::path ShippedLessons()
{
    return std::filesystem::path(INKFISH_SOURCE_DIR) / "content" / "lessons";
}

// Counts the characters of the decimal text, so 0 has one digit. A minus sign would count too,
// which is why the caller first checks that the result is not negative.
int Digits(int value)
{
    return static_cast<int>(std::to_string(value).size());
}

// A section with one lesson to vary and one good lesson after it.
std::string Section(const std::string& variedLesson)
{
    // The varied lesson goes first, so finding "good" afterwards shows that reading went on past a
    // refused lesson. The id "good" and the exam name "Good_1" are taken by this text, and some
    // tests collide with them on purpose.
    return R"({"id": "s", "title": "Section", "lessons": [)" + variedLesson + R"(,
        {"id": "good", "title": "Good", "taskType": "Addition",
         "exams": [{"name": "Good_1", "leftSideRange": [1, 2], "rightSideRange": [1, 1], "within": 10}]}]})";
}
} // namespace

// The shipped curriculum: every section file loads cleanly, and every exam,
// played with many seeds, gives questions a child can answer in the fields
// the exam screen sizes for it.
TEST(LessonCatalog, ShippedLessonsLoadAndEveryExamPlays)
{
    LogCapture log;
    const LessonCatalog catalog = LessonCatalog::Load(ShippedLessons());
    // Each error becomes a failure that does not stop the test, so one run reports every bad
    // lesson.
    for (const std::string& error : catalog.Errors())
        ADD_FAILURE() << error;
    const auto lessons = catalog.Lessons();
    // Lower bounds only, so that adding sections or lessons does not break the test.
    EXPECT_GE(catalog.Sections().size(), 6u);
    EXPECT_GE(lessons.size(), 30u);

    // Collected over all lessons and checked after the loop, to show that the curriculum covers
    // every task type and table.
    std::set<TaskType> types;
    std::set<std::string> titles;
    for (const LessonDefinition* lesson : lessons)
    {
        types.insert(lesson->taskType);
        titles.insert(lesson->title);
        for (const auto& exam : lesson->exams)
        {
            SCOPED_TRACE(lesson->uniqueId + " / " + exam->name);
            EXPECT_EQ(LessonCatalog::ShownLayouts().count(exam->layoutType), 1u);
            // The exam screen has one progress sound for each of ten questions.
            EXPECT_LE(exam->questionsCount, 10);
            // Fixed seeds make a failure repeatable; the messages below give the seed and task to
            // replay.
            for (std::uint64_t seed = 0; seed < 60; ++seed)
            {
                RandomSource random(seed);
                QuestionGenerator generator(&random);
                generator.Reset();
                for (int task = 0; task < exam->questionsCount; ++task)
                {
                    // A copy, because the next call replaces the generator's values. If it holds
                    // no question yet, the comparison below still passes, as an empty optional
                    // never equals a filled one.
                    const auto before = generator.values;
                    generator.GenerateQuestion(*exam, lesson->taskType, task);
                    ASSERT_TRUE(generator.values.has_value()) << "task " << task;
                    // Only two questions in a row must differ; the same one may come back later in
                    // the exam.
                    ASSERT_NE(generator.values, before) << "task " << task << " repeats, seed " << seed;
                    for (int operand : *generator.values)
                        ASSERT_GE(operand, 0) << "task " << task << ", seed " << seed;
                    const int result = generator._expectedResult;
                    ASSERT_GE(result, 0) << "task " << task << ", seed " << seed;
                    // The answer may have as many digits as the exam's limit: with a limit of 10,
                    // a two-digit 11 fits. The tighter check on the value itself follows for
                    // addition and multiplication.
                    ASSERT_LE(Digits(result), std::max(Digits(exam->within), 1))
                        << "task " << task << ", seed " << seed << ": the answer does not fit";
                    if (lesson->taskType == TaskType::Addition || lesson->taskType == TaskType::Multiplication)
                    {
                        // A random split rounds each addend: up to a half more each.
                        const int slack = exam->allTasksRandom ? exam->numbersCount / 2 : 0;
                        // The division is between integers: 2 or 3 random addends give a slack of
                        // 1, so a limit of 10 accepts 11. Without random splits the limit is
                        // exact.
                        ASSERT_LE(result, exam->within + slack) << "task " << task << ", seed " << seed;
                    }
                }
            }
        }
    }
    EXPECT_EQ(types.size(), 5u);
    // Every times table and every divisor from 1 to 10 has its lesson.
    for (int k = 1; k <= 10; ++k)
    {
        // A set holds each title once, so this proves that the lesson is there, not that its title
        // is unique.
        EXPECT_EQ(titles.count("The " + std::to_string(k) + " times table"), 1u) << k;
        EXPECT_EQ(titles.count("Dividing by " + std::to_string(k)), 1u) << k;
    }
    // The game's own load finds the same lessons beside the executable.
    EXPECT_EQ(LessonCatalog::Shared().Lessons().size(), lessons.size());
    // The capture began before the first load, so errors logged by either load in this test are
    // caught here.
    EXPECT_FALSE(log.Contains("ERROR: "));
}

TEST(LessonCatalog, BadLessonIsLeftOutWithOneLineNamingFileAndField)
{
    struct Row
    {
        const char* what;
        std::string lesson;
        const char* message; // expected text after "ERROR: lessons/t.json: "
    };
    // A message names a lesson by its id, or by its position from 1 when it has none. An unknown
    // field is reported by the exam's position even though the exam has a name. Question numbers
    // count from 1, but the index in predefinedQuestions[0] counts from 0. The row with groups of
    // 20 and 21 shows that 20 is still accepted, since only question 2 is reported.
    const Row rows[] = {
        {"low above high",
         R"({"id": "l", "title": "T", "exams": [{"name": "E", "leftSideRange": [5, 2]}]})",
         "lesson \"l\": exam \"E\": leftSideRange: low 5 is above high 2"},
        {"divisor range with 0",
         R"({"id": "l", "title": "T", "taskType": "Division", "exams": [{"name": "E", "rightSideRange": [0, 5], "within": 20}]})",
         "lesson \"l\": exam \"E\": rightSideRange: the divisor range contains 0"},
        {"early maths without a question for every index",
         R"({"id": "l", "title": "T", "taskType": "EarlyMath", "exams": [{"name": "E", "questionsCount": 3, "predefinedQuestions": [[1], [2]]}]})",
         "lesson \"l\": exam \"E\": predefinedQuestions: an early-maths exam needs one for each of its 3 questions, found 2"},
        {"negative operands",
         R"({"id": "l", "title": "T", "taskType": "Multiplication", "exams": [{"name": "E", "rightSideRange": [-3, 2]}]})",
         "lesson \"l\": exam \"E\": rightSideRange: below 0"},
        {"more figures than a counting page has",
         R"({"id": "l", "title": "T", "taskType": "EarlyMath", "exams": [{"name": "E", "layoutType": "CountAndWriteLayout", "questionsCount": 2, "predefinedQuestions": [[20], [21]]}]})",
         "lesson \"l\": exam \"E\": question 2: a group of 21 figures, the page shows 1 to 20"},
        {"count-and-write question of no figures",
         R"({"id": "l", "title": "T", "taskType": "EarlyMath", "exams": [{"name": "E", "layoutType": "CountAndWriteLayout", "questionsCount": 1, "predefinedQuestions": [[0]]}]})",
         "lesson \"l\": exam \"E\": question 1: a group of 0 figures, the page shows 1 to 20"},
        {"unknown layout",
         R"({"id": "l", "title": "T", "exams": [{"name": "E", "layoutType": 9}]})",
         "lesson \"l\": exam \"E\": layoutType: unknown layout 9"},
        {"misspelt field",
         R"({"id": "l", "title": "T", "exams": [{"name": "E", "questionCount": 5}]})",
         "lesson \"l\": exam 1: unknown field \"questionCount\""},
        {"no exams", R"({"id": "l", "title": "T", "exams": []})", "lesson \"l\": exams: expected a non-empty array"},
        {"no questions",
         R"({"id": "l", "title": "T", "exams": [{"name": "E", "questionsCount": 0}]})",
         "lesson \"l\": exam \"E\": questionsCount: must be at least 1, found 0"},
        {"unknown operator",
         R"({"id": "l", "title": "T", "taskType": "EarlyMath", "exams": [{"name": "E", "questionsCount": 1, "predefinedQuestions": [{"values": [1, 2], "operatorType": "%"}]}]})",
         "lesson \"l\": exam \"E\": predefinedQuestions[0].operatorType: unknown operator \"%\""},
        {"unknown task type", R"({"id": "l", "title": "T", "taskType": "Geometry", "exams": [{"name": "E"}]})",
         "lesson \"l\": taskType: unknown task type \"Geometry\""},
        {"exam name of the good lesson",
         R"({"id": "l", "title": "T", "exams": [{"name": "Good_1"}, {"name": "Good_1"}]})",
         "lesson \"l\": exam \"Good_1\": name: another exam has this name"},
        {"no id", R"({"title": "T", "exams": [{"name": "E"}]})", "lesson 1: id: expected a non-empty string"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        LogCapture log;
        LessonCatalog catalog;
        // The second argument is the name that messages use for this text; the section itself
        // comes from the string.
        catalog.AddSectionText(Section(row.lesson), "lessons/t.json");
        const std::vector<std::string> lines = log.Lines();
        // Must stop the test on failure, since the first line is read next. Exactly one line also
        // means that a bad lesson is not reported twice.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string("ERROR: lessons/t.json: ") + row.message);
        ASSERT_EQ(catalog.Lessons().size(), 1u);
        // In the duplicate-name row the refused lesson used "Good_1" as well, yet the good lesson
        // with that exam name is kept: names from a refused lesson are not held against later
        // ones.
        EXPECT_EQ(catalog.Lessons()[0]->uniqueId, "good");
    }
}

TEST(LessonCatalog, MalformedFileLosesOnlyItself)
{
    LogCapture log;
    LessonCatalog catalog;
    // The text breaks off on its second line, which is the line number expected in the message.
    catalog.AddSectionText("{\"id\": \"a\", \"title\": \"A\",\n \"lessons\": [", "lessons/a.json");
    catalog.AddSectionText(Section(R"({"id": "b", "title": "B", "exams": [{"name": "B_1"}]})"), "lessons/b.json");
    // Both texts carry section id "s" and the same good lesson, but only the repeated lesson id is
    // reported. Lesson "c" is new and stays.
    catalog.AddSectionText(Section(R"({"id": "c", "title": "C", "exams": [{"name": "C_1"}]})"), "lessons/c.json");
    ASSERT_EQ(log.Lines().size(), 2u);
    // Searching backwards from position 0 makes this a test of the beginning only, which leaves
    // the wording of the parser's own message open.
    EXPECT_EQ(log.Lines()[0].rfind("ERROR: lessons/a.json:2: ", 0), 0u) << log.Lines()[0];
    // The second file repeats the good lesson's id: that lesson is refused.
    EXPECT_EQ(log.Lines()[1], "ERROR: lessons/c.json: lesson \"good\": id: another lesson has this id");
    std::vector<std::string> ids;
    for (const LessonDefinition* lesson : catalog.Lessons())
        ids.push_back(lesson->uniqueId);
    // Lessons keep the order in which they were added, first by text and then by place within it.
    // Nothing of the malformed text remains.
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "good", "c"}));
}

TEST(LessonCatalog, ReadsFilesInNameOrderAndListsLessons)
{
    LogCapture log;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
                                       / ("inkfish-lessons-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // on disk before Load reads the folder.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name) << text;
    };
    // Written before the file that must be read first, so the order of creation cannot produce the
    // expected result by chance.
    write("02-second.json", R"({"id": "two", "title": "Two", "lessons": [
        {"id": "sub", "title": "Taking away", "taskType": "Subtraction",
         "exams": [{"name": "S1", "rightSideRange": [1, 1], "within": 10}, {"name": "S2", "within": 10}]}]})");
    write("01-first.json", R"({"id": "one", "title": "One", "lessons": [
        {"id": "write", "title": "Numbers 0 to 2", "taskType": "EarlyMath",
         "exams": [{"name": "W1", "layoutType": "SingleNumber", "questionsCount": 3, "predefinedQuestions": [[0], [1], [2]]}]}]})");
    // Has to be passed over silently; if it were read as a section, the error list below would not
    // be empty.
    write("notes.txt", "not a lesson file");
    const LessonCatalog catalog = LessonCatalog::Load(folder);
    // Removed before any check, so a failed assertion cannot leave the folder behind. The
    // catalogue must therefore hold everything it needs once Load returns.
    std::filesystem::remove_all(folder);

    EXPECT_TRUE(catalog.Errors().empty());
    std::ostringstream list;
    catalog.PrintLessonList(list);
    // One line per lesson, with tabs between id, task type, title and number of exams: "sub" has
    // S1 and S2, hence the 2.
    EXPECT_EQ(list.str(), "write\tEarlyMath\tNumbers 0 to 2\t1\nsub\tSubtraction\tTaking away\t2\n");
    ASSERT_NE(catalog.FindLesson("sub"), nullptr);
    EXPECT_EQ(catalog.FindLesson("sub")->exams[0]->rightSideRange, (IntRange{1, 1}));
    EXPECT_EQ(catalog.FindLesson("missing"), nullptr);

    // The parent folder is gone too, so this path cannot exist. A missing folder is reported as
    // one error and gives an empty catalogue.
    const LessonCatalog none = LessonCatalog::Load(folder / "absent");
    ASSERT_EQ(none.Errors().size(), 1u);
    EXPECT_TRUE(none.Lessons().empty());
}
