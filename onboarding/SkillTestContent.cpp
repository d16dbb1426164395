/*
 * Turns the skill test's JSON file into one question list per category and hands the lists to the
 * test panel. Load checks the size and reads the text, Parse walks the categories, and
 * ReadQuestion checks one entry at a time. Problems are logged, not thrown: a bad question costs
 * only itself, while an unreadable document gives empty lists. The order of kCategoryKeys ties
 * each list to its index, and ApplyTo relies on the same order.
 */
#include "onboarding/SkillTestContent.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/json/Json.h"
#include "platform/log/Log.h"

namespace
{
constexpr std::uintmax_t kMaxFileBytes = 1 << 20; // the file is a few kilobytes
constexpr int kMaxQuestionsPerCategory = 100;
// Two one-digit fields: an answer from 1 to 99 (zero cannot be entered).
constexpr int kSmallestResult = 1;
constexpr int kLargestResult = 99;

// The closed list of names a question may use. A misspelt optional field thus rejects the question
// instead of being silently ignored, and a new field must be added here as well as read below.
constexpr std::array<std::string_view, 6> kQuestionFields = {
    "question", "result", "milestone", "lesson", "examName", "example"};

/// Reads one question; returns the problem ("" when none), naming the field.
std::string ReadQuestion(const JsonValue& item, PanelTestSkills::SkillTestInfo& info)
{
    // On a problem, info may be partly filled; the caller must drop it, as Parse does.
    if (!item.is_object())
        return "expected an object";
    for (const auto& [key, unused] : item.items())
        if (std::find(kQuestionFields.begin(), kQuestionFields.end(), key) == kQuestionFields.end())
            return "unknown field \"" + key + "\"";
    const JsonValue* question = Json::Find(item, "question");
    if (!question || !question->is_string() || question->get<std::string>().empty())
        return "question: expected a non-empty string";
    info.question = question->get<std::string>();
    const JsonValue* result = Json::Find(item, "result");
    if (!result || !result->is_number_integer())
        return "result: expected an integer";
    // Read as long long so that the range is checked before narrowing: 4294967301 would become 5
    // in a 32-bit int and pass.
    const long long value = result->get<long long>();
    if (value < kSmallestResult || value > kLargestResult)
        return "result: " + std::to_string(value) + " is outside 1 to 99";
    info.result = static_cast<int>(value);
    // Optional members may be missing, but one of the wrong type is an error rather than a quiet
    // fall back to the default.
    for (const char* key : {"lesson", "examName", "example"})
        if (const JsonValue* member = Json::Find(item, key); member && !member->is_string())
            return std::string(key) + ": expected a string";
    if (const JsonValue* member = Json::Find(item, "milestone"); member && !member->is_boolean())
        return "milestone: expected true or false";
    info.scrollContent = Json::GetBool(item, "milestone", false);
    info.lessonId = Json::GetString(item, "lesson");
    // The current value of info is passed as the default, so a missing name or example keeps what
    // SkillTestInfo starts with.
    info.bestPlacePanelExamName = Json::GetString(item, "examName", info.bestPlacePanelExamName);
    info.bestPlacePanelExample = Json::GetString(item, "example", info.bestPlacePanelExample);
    return {};
}
} // namespace

SkillTestContent SkillTestContent::Parse(std::string_view text, std::string_view sourceName,
    const std::function<bool(std::string_view)>& isKnownLesson)
{
    SkillTestContent content;
    const std::string source(sourceName);
    Expected<JsonValue> parsed = ParseJson(text, source);
    if (!parsed)
    {
        Log::Error(parsed.Error() + "; the skill test has no questions");
        return content;
    }
    const JsonValue& root = parsed.Value();
    if (!root.is_object())
    {
        Log::Error(source + ": expected an object; the skill test has no questions");
        return content;
    }
    // An unknown category is only a warning, and the known ones are still read, unlike an unknown
    // field inside a question.
    for (const auto& [key, unused] : root.items())
        if (std::find(kCategoryKeys.begin(), kCategoryKeys.end(), key) == kCategoryKeys.end())
            Log::Warning(source + ": unknown field \"" + key + "\" left out");

    // Follows the key order, not the order in the file, so c is always the toggle index of the
    // category.
    for (std::size_t c = 0; c < kCategoryKeys.size(); ++c)
    {
        const std::string category(kCategoryKeys[c]);
        const JsonValue* list = Json::Find(root, category);
        if (!list)
            continue;
        if (!list->is_array())
        {
            Log::Error(source + ": " + category + ": expected an array; the category has no questions");
            continue;
        }
        int index = 0;
        for (const JsonValue& item : *list)
        {
            const std::string where = source + ": " + category + "[" + std::to_string(index++) + "]";
            // The index has already moved on, so it is the count including this entry: the 101st
            // is reported as [100] and ends the category. Rejected questions count towards the
            // limit too.
            if (index > kMaxQuestionsPerCategory)
            {
                Log::Error(where + ": more than " + std::to_string(kMaxQuestionsPerCategory)
                    + " questions; the rest are left out");
                break;
            }
            PanelTestSkills::SkillTestInfo info;
            if (const std::string problem = ReadQuestion(item, info); !problem.empty())
            {
                // The parts join into one path, such as "addition[2].result: 120 is outside 1 to
                // 99" after the source name.
                Log::Error(where + "." + problem + "; question left out");
                continue;
            }
            // An empty isKnownLesson counts as knowing no lesson, so every lesson id is then
            // dropped with a warning.
            if (!info.lessonId.empty() && !(isKnownLesson && isKnownLesson(info.lessonId)))
            {
                Log::Warning(where + ".lesson: no lesson \"" + info.lessonId + "\""
                    + (info.scrollContent ? "; the milestone is ignored" : "; it recommends no lesson"));
                info.lessonId.clear();
                info.scrollContent = false;
            }
            else if (info.lessonId.empty() && info.scrollContent)
            {
                Log::Warning(where + ".lesson: a milestone needs a lesson; the milestone is ignored");
                // Together with the branch above this keeps the rule that a stored milestone has a
                // lesson id.
                info.scrollContent = false;
            }
            content.categories[c].push_back(std::move(info));
        }
    }
    return content;
}

SkillTestContent SkillTestContent::Load(const std::filesystem::path& file,
    const std::function<bool(std::string_view)>& isKnownLesson)
{
    const std::string shown = "onboarding/" + file.filename().string();
    // With the error code, a missing file is reported through the log instead of an exception.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // Checked before reading, so an oversized file is never loaded into memory; exactly 1048576
    // bytes still pass.
    if (error || size > kMaxFileBytes)
    {
        Log::Error(shown + ": " + (error ? error.message() : "larger than 1 MB")
            + "; the skill test has no questions");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file gets past it, since inserting nothing
    // marks text as failed and not in; the empty text is left to Parse.
    if (!in)
    {
        Log::Error(shown + ": cannot be read; the skill test has no questions");
        return {};
    }
    return Parse(text.str(), shown, isKnownLesson);
}

int SkillTestContent::QuestionCount() const
{
    int count = 0;
    for (const auto& list : categories)
        count += static_cast<int>(list.size());
    return count;
}

void SkillTestContent::ApplyTo(PanelTestSkills& test) const
{
    // The indexes must match kCategoryKeys; reordering the keys alone would put questions under
    // the wrong category. Each assignment replaces the old list, even with an empty one.
    test.writingAndCounting = categories[0];
    test.addition = categories[1];
    test.subtraction = categories[2];
    test.multiplication = categories[3];
    test.division = categories[4];
}
