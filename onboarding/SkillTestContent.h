#pragma once
/// The skill test's questions from content: five category lists, easy to hard, with the
/// milestones that name a lesson of the catalogue by its id.
///
/// File form: {"writingAndCounting": [...], "addition": [...], "subtraction": [...],
/// "multiplication": [...], "division": [...]}, each question
/// {"question": "3 + 2 =", "result": 5, "milestone": true, "lesson": "add-within-5",
///  "examName": "Adding within 5", "example": "1+1, 2+3, 4+1..."}
/// with "question" and "result" (1 to 99) required and the rest optional. A missing category
/// is an empty list.

#include <array>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "onboarding/PanelTestSkills.h"

struct SkillTestContent
{
    /// The category lists in the order of the toggles.
    std::array<std::vector<PanelTestSkills::SkillTestInfo>, PanelTestSkills::kCategoryCount> categories;

    /// The file's name under the content folder.
    static constexpr const char* kContentFile = "onboarding/skill-test.json";
    /// The JSON key of each category, in toggle order.
    static constexpr std::array<std::string_view, PanelTestSkills::kCategoryCount> kCategoryKeys = {
        "writingAndCounting", "addition", "subtraction", "multiplication", "division"};

    /// Reads `file`. A file that cannot be read or is not an object, or a question without a
    /// text or with a result outside 1 to 99, is one "ERROR: " line naming the file and the
    /// field; the bad question (or the whole file) is left out. A lesson id for which
    /// `isKnownLesson` answers false is one "WARNING: " line and the question keeps no lesson
    /// (a milestone with it stops being one); the question stays.
    static SkillTestContent Load(const std::filesystem::path& file,
        const std::function<bool(std::string_view)>& isKnownLesson);
    /// Reads the document `text`; messages name it `sourceName`.
    static SkillTestContent Parse(std::string_view text, std::string_view sourceName,
        const std::function<bool(std::string_view)>& isKnownLesson);
    /// The questions of every category.
    int QuestionCount() const;

    /// Copies the lists into the test's category fields.
    void ApplyTo(PanelTestSkills& test) const;
};
