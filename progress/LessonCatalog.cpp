/*
 * Reads the lesson files into sections of lessons and exams, leaving out what fails its checks.
 * Load lists the folder and gives the text of the readable files to AddSectionText, which checks
 * the section's fields, then its lessons, then their exams through CheckPlayable. The checks
 * return strings, where an empty one means no problem, and Fail logs and stores what they find. A
 * bad file or lesson does not stop the others, so a filled catalogue can still carry errors.
 * Lesson ids and exam names are remembered across files to keep them unique.
 */
#include "progress/LessonCatalog.h"

#include "exams/FigurePageLimits.h"

#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

namespace
{
constexpr std::uintmax_t kMaxFileBytes = 1 << 20; // a section file is a few kilobytes
// Keeps every product, sum and stepped operand far inside the int range.
constexpr int kMaxMagnitude = 1000000;

constexpr std::array<std::string_view, 3> kSectionFields = {"id", "title", "lessons"};
constexpr std::array<std::string_view, 11> kLessonFields = {
    "id", "title", "taskType", "analyticsCategory", "analyticsLevel", "exams",
    "minScore", "maxScore", "examsForOneStar", "examsForTwoStars", "examsForThreeStars"};

// Catches misspelt fields: without it "minscore" would be skipped and the lesson would quietly
// keep its default minScore. Returns the first unknown field, or an empty string.
template <std::size_t N>
std::string UnknownField(const JsonValue& object, const std::array<std::string_view, N>& fields)
{
    for (const auto& [key, unused] : object.items())
        if (std::find(fields.begin(), fields.end(), key) == fields.end())
            return "unknown field \"" + key + "\"";
    return {};
}

// For required fields. Missing, not a string and empty all give the same message, and *out is
// written only on success.
std::string ReadText(const JsonValue& object, std::string_view key, std::string* out)
{
    const JsonValue* member = Json::Find(object, key);
    if (member == nullptr || !member->is_string() || member->get<std::string>().empty())
        return std::string(key) + ": expected a non-empty string";
    *out = member->get<std::string>();
    return {};
}

// For optional fields: an absent one counts as success and leaves *out at the value it had, so the
// lesson's default stays in force.
std::string ReadNumber(const JsonValue& object, std::string_view key, float* out)
{
    const JsonValue* member = Json::Find(object, key);
    if (member == nullptr)
        return {};
    if (!member->is_number())
        return std::string(key) + ": expected a number";
    *out = member->get<float>();
    return {};
}

bool Contains(IntRange range, int value)
{
    return range.x <= value && value <= range.y;
}

// Both ends are compared instead of taking the absolute value, since the lowest int has no
// positive counterpart. 1000000 itself still passes.
bool Huge(int value)
{
    return value > kMaxMagnitude || value < -kMaxMagnitude;
}

/// What keeps `exam` from being played in a lesson of `taskType`, or "".
std::string CheckPlayable(const ExamInfo& exam, TaskType taskType, const std::set<LayoutType>& shownLayouts)
{
    const std::string where = "exam \"" + exam.name + "\": ";
    if (shownLayouts.count(exam.layoutType) == 0)
        return where + "layoutType: the game has no " + std::string(LayoutTypeName(exam.layoutType))
             + " page";
    if (Huge(exam.within) || Huge(exam.leftSideRange.x) || Huge(exam.leftSideRange.y)
        || Huge(exam.rightSideRange.x) || Huge(exam.rightSideRange.y) || Huge(exam.incrementalValue)
        || exam.questionsCount > 1000 || exam.numbersCount > 100)
        return where + "numbers beyond " + std::to_string(kMaxMagnitude) + " (or over 1000 questions)";
    // The generators assume operands from 0 up (products of large negative
    // bounds would not even fit an int).
    if (exam.leftSideRange.x < 0)
        return where + "leftSideRange: below 0";
    if (exam.rightSideRange.x < 0)
        return where + "rightSideRange: below 0";
    // Ranges starting below 0 are refused above, so this hits those that start at 0: 0 to 9 is
    // refused, 1 to 9 passes.
    if (taskType == TaskType::Division && Contains(exam.rightSideRange, 0))
        return where + "rightSideRange: the divisor range contains 0";
    if (const std::string problem = FigurePageProblem(exam); !problem.empty())
        return where + problem;
    if (taskType == TaskType::EarlyMath)
    {
        // A missing list counts as 0 questions. Spare ones are fine: 12 written for 10 questions
        // pass, 8 are refused.
        const std::size_t authored = exam.predefinedQuestions ? exam.predefinedQuestions->size() : 0;
        if (authored < static_cast<std::size_t>(exam.questionsCount))
            return where + "predefinedQuestions: an early-maths exam needs one for each of its "
                 + std::to_string(exam.questionsCount) + " questions, found " + std::to_string(authored);
    }
    return {};
}
} // namespace

// CheckPlayable refuses an exam whose layout is not in the set it is given, so a new page has to
// be listed here before lessons checked against this set can use it.
std::set<LayoutType> LessonCatalog::ShownLayouts()
{
    return {LayoutType::Notebook, LayoutType::SingleNumber, LayoutType::Figures, LayoutType::FiguresTapNumber,
        LayoutType::CountAndWriteLayout, LayoutType::HowToDrawLayout};
}

void LessonCatalog::Fail(std::string message)
{
    Log::Error(message);
    _errors.push_back(std::move(message));
}

LessonCatalog LessonCatalog::Load(const std::filesystem::path& folder, const std::set<LayoutType>& shownLayouts)
{
    LessonCatalog catalog;
    const std::filesystem::path where = folder.empty() ? Resources::ContentFolder() / "lessons" : folder;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The listing reports trouble through error instead of throwing. If it breaks off, the files
    // found so far are dropped too, and the catalogue comes back empty with one error.
    for (std::filesystem::directory_iterator it(where, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".json" && it->is_regular_file(error))
            files.push_back(it->path());
    if (error || files.empty())
    {
        catalog.Fail(where.string() + ": no lesson files (" + (error ? error.message() : "none found") + ")");
        return catalog;
    }
    // A directory is listed in no fixed order. Sorting settles the order of the sections and which
    // of two equal lesson ids is refused: the later one. Paths compare as text, so 10.json goes
    // before 2.json.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
    {
        const std::string shown = "lessons/" + file.filename().string();
        // The size is checked before reading, so an oversized file is not pulled into memory. A
        // successful call also clears error, so one failed file does not spoil the next.
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error || size > kMaxFileBytes)
        {
            catalog.Fail(shown + ": " + (error ? error.message() : "larger than 1 MB"));
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in)
        {
            catalog.Fail(shown + ": cannot be read");
            continue;
        }
        catalog.AddSectionText(text.str(), shown, shownLayouts);
    }
    return catalog;
}

// Loads on the first call and keeps the result until the program ends, so files changed later are
// not picked up. C++ initialises a local static once, even with several threads.
const LessonCatalog& LessonCatalog::Shared()
{
    static const LessonCatalog catalog = Load();
    return catalog;
}

void LessonCatalog::AddSectionText(std::string_view text, std::string_view fileName,
                                   const std::set<LayoutType>& shownLayouts)
{
    const std::string file(fileName);
    Expected<JsonValue> parsed = ParseJson(text, file);
    if (!parsed)
    {
        Fail(parsed.Error()); // already "<file>:<line>: <what>"
        return;
    }
    const JsonValue& root = parsed.Value();
    SectionDefinition section;
    // The steps below run only while problem is empty, so the first error is the one reported, and
    // members are looked up only in a root known to be an object.
    std::string problem = root.is_object() ? UnknownField(root, kSectionFields) : "expected an object";
    if (problem.empty())
        problem = ReadText(root, "id", &section.id);
    if (problem.empty())
        problem = ReadText(root, "title", &section.title);
    const JsonValue* lessons = problem.empty() ? Json::Find(root, "lessons") : nullptr;
    if (problem.empty() && (lessons == nullptr || !lessons->is_array()))
        problem = "lessons: expected an array";
    if (!problem.empty())
    {
        Fail(file + ": " + problem);
        return;
    }

    for (std::size_t index = 0; index < lessons->size(); ++index)
    {
        const JsonValue& entry = (*lessons)[index];
        LessonDefinition lesson;
        std::string label = "lesson " + std::to_string(index + 1);
        // Keeps the first problem and ignores later ones. The argument is still evaluated, so a
        // reader may run after a failure, which does not matter as the lesson is dropped.
        auto check = [&](std::string found) {
            if (problem.empty() && !found.empty())
                problem = std::move(found);
        };
        problem.clear();
        check(entry.is_object() ? UnknownField(entry, kLessonFields) : "expected an object");
        if (problem.empty())
        {
            check(ReadText(entry, "id", &lesson.uniqueId));
            if (!lesson.uniqueId.empty())
                label = "lesson \"" + lesson.uniqueId + "\"";
            if (problem.empty() && _lessonIds.count(lesson.uniqueId) != 0)
                check("id: another lesson has this id");
            check(ReadText(entry, "title", &lesson.title));
        }
        if (problem.empty())
        {
            if (const JsonValue* type = Json::Find(entry, "taskType"))
            {
                const std::optional<TaskType> parsedType =
                    type->is_string() ? ParseTaskType(type->get<std::string>()) : std::nullopt;
                if (parsedType)
                    lesson.taskType = *parsedType;
                else
                    check("taskType: unknown task type " + type->dump());
            }
            if (const JsonValue* category = Json::Find(entry, "analyticsCategory"))
            {
                if (category->is_string())
                    lesson.analyticsCategory = category->get<std::string>();
                else
                    check("analyticsCategory: expected a string");
            }
            if (const JsonValue* level = Json::Find(entry, "analyticsLevel"))
            {
                // The two calls differ only in their fallback. A number that fits gives itself
                // both times, 7 and 7; one that does not gives 0 and 1 and is refused.
                if (level->is_number_integer() && Json::AsInt(*level, 0) == Json::AsInt(*level, 1))
                    lesson.analyticsLevel = level->get<int>();
                else
                    check("analyticsLevel: expected an integer");
            }
            check(ReadNumber(entry, "minScore", &lesson.minScore));
            check(ReadNumber(entry, "maxScore", &lesson.maxScore));
            check(ReadNumber(entry, "examsForOneStar", &lesson.examsForOneStar));
            check(ReadNumber(entry, "examsForTwoStars", &lesson.examsForTwoStars));
            check(ReadNumber(entry, "examsForThreeStars", &lesson.examsForThreeStars));
            if (problem.empty() && lesson.minScore > lesson.maxScore)
                check("minScore: above maxScore");
        }
        const JsonValue* exams = problem.empty() ? Json::Find(entry, "exams") : nullptr;
        if (problem.empty() && (exams == nullptr || !exams->is_array() || exams->empty()))
            check("exams: expected a non-empty array");
        std::set<std::string, std::less<>> names;
        // The test of problem has to come first, since exams can be null after an earlier failure.
        for (std::size_t e = 0; problem.empty() && e < exams->size(); ++e)
        {
            Expected<ExamInfo> exam = ExamInfo::FromJson((*exams)[e]);
            if (!exam)
            {
                // Errors after the name was read already name the exam.
                const std::string& why = exam.Error();
                check(why.rfind("exam \"", 0) == 0 ? why : "exam " + std::to_string(e + 1) + ": " + why);
                break;
            }
            // Exam names are unique in the whole catalogue. The local set covers this lesson's own
            // exams, which join _examNames only once the lesson is accepted.
            if (_examNames.count(exam->name) != 0 || names.count(exam->name) != 0)
            {
                check("exam \"" + exam->name + "\": name: another exam has this name");
                break;
            }
            check(CheckPlayable(exam.Value(), lesson.taskType, shownLayouts));
            // The name is copied before the exam is moved from. An exam that failed the check is
            // still added, but the whole lesson is then dropped below.
            names.insert(exam->name);
            lesson.exams.push_back(std::make_shared<const ExamInfo>(std::move(exam).Value()));
        }
        if (!problem.empty())
        {
            Fail(file + ": " + label + ": " + problem);
            continue;
        }
        // Registered only now, so a refused lesson does not block its id or exam names for a later
        // one. The id is read before the lesson is moved away.
        _lessonIds.insert(lesson.uniqueId);
        _examNames.insert(names.begin(), names.end());
        section.lessons.push_back(std::move(lesson));
    }
    // A section left without lessons, by errors or by an empty array, is not added.
    if (!section.lessons.empty())
        _sections.push_back(std::move(section));
}

// The pointers aim into _sections: they must not outlive the catalogue, and should be fetched
// again after AddSectionText, which may move the elements.
std::vector<const LessonDefinition*> LessonCatalog::Lessons() const
{
    std::vector<const LessonDefinition*> all;
    for (const SectionDefinition& section : _sections)
        for (const LessonDefinition& lesson : section.lessons)
            all.push_back(&lesson);
    return all;
}

// Ids are unique, so the first hit is the only one; an unknown id gives null. Each call builds the
// full list and walks it.
const LessonDefinition* LessonCatalog::FindLesson(std::string_view uniqueId) const
{
    for (const LessonDefinition* lesson : Lessons())
        if (lesson->uniqueId == uniqueId)
            return lesson;
    return nullptr;
}

// Writes one line per lesson in catalogue order, with tabs between id, task type, title and number
// of exams.
void LessonCatalog::PrintLessonList(std::ostream& out) const
{
    for (const LessonDefinition* lesson : Lessons())
        out << lesson->uniqueId << '\t' << TaskTypeName(lesson->taskType) << '\t' << lesson->title << '\t'
            << lesson->exams.size() << '\n';
}
