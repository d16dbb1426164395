#pragma once
/// LessonCatalog: every lesson and section of the main screen, loaded from
/// the lesson files in content ("lessons/*.json", one section per file, files
/// in name order, lessons in file order = main-screen order).
///
/// A section file:
///     { "id": "addition", "title": "Addition",
///       "lessons": [ { "id": "add-within-5", "title": "Adding within 5",
///                      "taskType": "Addition", "analyticsLevel": 3,
///                      "exams": [ { "name": "Add5_1", ... }, ... ] } ] }
/// Lesson members are LessonInfo's authored field names; exam members
/// ExamInfo's (see ExamInfo::FromJson).
///
/// Bad input never stops the load: a file that does not parse, a lesson with
/// a bad field, an exam the game cannot play (range with low above high,
/// divisor range containing 0, early-maths exam without an authored question
/// for every index, a layout without a page yet, a duplicate name) logs one
/// line "ERROR: <file>: <what is wrong>" and that lesson (or file) is left
/// out; the rest loads.

#include "exams/ExamInfo.h"
#include "exams/LayoutType.h"
#include "exams/TaskType.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// One lesson as authored (LessonInfo::ApplyDefinition copies it).
struct LessonDefinition
{
    std::string uniqueId;
    std::string title;
    TaskType taskType = TaskType::Addition;
    std::string analyticsCategory;
    int analyticsLevel = 0;
    std::vector<std::shared_ptr<const ExamInfo>> exams;
    float minScore = 100.0f;
    float maxScore = 1000.0f;
    float examsForOneStar = 0.0f;
    float examsForTwoStars = 3.0f;
    float examsForThreeStars = 6.0f;
};

/// One foldable section of the main screen.
struct SectionDefinition
{
    std::string id;
    std::string title;
    std::vector<LessonDefinition> lessons;
};

class LessonCatalog
{
public:
    /// The layouts that have a page in the game now; an exam on any other
    /// layout is refused.
    static std::set<LayoutType> ShownLayouts();

    /// Loads every "*.json" file of `folder` (default: "lessons" in the content
    /// folder). Never fails: problems are logged and kept in Errors().
    static LessonCatalog Load(const std::filesystem::path& folder = {},
                              const std::set<LayoutType>& shownLayouts = ShownLayouts());
    /// The catalogue of the content folder, loaded (and its errors logged) at
    /// the first call and kept for the run. Main thread only.
    static const LessonCatalog& Shared();
    /// Loads one section file's text (tests); `fileName` names it in messages.
    void AddSectionText(std::string_view text, std::string_view fileName,
                        const std::set<LayoutType>& shownLayouts = ShownLayouts());

    /// Sections in main-screen order (empty sections are left out).
    const std::vector<SectionDefinition>& Sections() const { return _sections; }
    /// Every lesson in main-screen order (pointers live as long as the catalogue).
    std::vector<const LessonDefinition*> Lessons() const;
    /// The lesson with `uniqueId`, or null.
    const LessonDefinition* FindLesson(std::string_view uniqueId) const;
    /// The messages logged while loading, without the "ERROR: " prefix.
    const std::vector<std::string>& Errors() const { return _errors; }

    /// Writes one line per lesson in main-screen order:
    /// "<id>\t<task type name>\t<title>\t<exam count>\n".
    void PrintLessonList(std::ostream& out) const;

private:
    void Fail(std::string message);

    std::vector<SectionDefinition> _sections;
    std::vector<std::string> _errors;
    std::set<std::string, std::less<>> _lessonIds;
    std::set<std::string, std::less<>> _examNames;
};
