/*
 * Turns a JSON object into a checked exam definition and keeps the exam's progress in the settings
 * store. FromJson refuses unknown fields, then reads the name, then runs one reader per member.
 * Each reader returns an empty string on success or when its member is absent, and writes its
 * output only once the value has passed its checks, so defaults survive. Progress is held under a
 * key made from the name and not in the object, which is why SetProgress can be const.
 */
#include "exams/ExamInfo.h"

#include "platform/storage/SettingsStore.h"
#include "progress/SaveKeys.h"

#include <array>
#include <limits>

float ExamInfo::GetProgress() const
{
    return SettingsStore::Current().GetFloat(SaveKeys::Progress(name), 0.0f);
}

void ExamInfo::SetProgress(float progress) const
{
    SettingsStore::Current().SetFloat(SaveKeys::Progress(name), progress);
}

// With two authored questions, indices 0 and 1 give true, while 2 and -1 give false. An authored
// but empty list gives false for every index.
bool ExamInfo::IsPredefinedQuestion(int questionIndex) const
{
    return predefinedQuestions.has_value() && questionIndex >= 0
        && static_cast<std::size_t>(questionIndex) < predefinedQuestions->size();
}

namespace
{
// Has to stay in step with the readers FromJson calls: a member that is read there but not listed
// here is refused as unknown before its reader runs.
constexpr std::array<std::string_view, 11> kFields = {
    "name", "layoutType", "leftSideRange", "rightSideRange", "incrementalValue", "within",
    "questionsCount", "randomAfter", "allTasksRandom", "numbersCount", "predefinedQuestions"};

constexpr std::array<std::string_view, 6> kOperators = {"+", "-", "*", "X", "\u00F7", "/"};

bool IsInt(const JsonValue& value)
{
    // Unsigned values are tested first because a huge one would wrap when read as a signed 64-bit
    // number: 18446744073709551615 would become -1 and pass as an int.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (value.is_number_integer())
    {
        const std::int64_t v = value.get<std::int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    return false;
}

/// Reads optional member `key` as an int into `out`; an error text when it
/// is present but not an int, or below `minimum`.
std::string ReadInt(const JsonValue& object, std::string_view key, int* out,
                    int minimum = std::numeric_limits<int>::min())
{
    const JsonValue* member = Json::Find(object, key);
    if (member == nullptr)
        return {};
    if (!IsInt(*member))
        return std::string(key) + ": expected an integer";
    const int value = member->get<int>();
    // The lower bound itself is allowed. With a minimum of 1, a value of 0 gives "must be at least
    // 1, found 0" and leaves the default in place.
    if (value < minimum)
        return std::string(key) + ": must be at least " + std::to_string(minimum)
             + ", found " + std::to_string(value);
    *out = value;
    return {};
}

std::string ReadRange(const JsonValue& object, std::string_view key, IntRange* out)
{
    const JsonValue* member = Json::Find(object, key);
    if (member == nullptr)
        return {};
    if (!member->is_array() || member->size() != 2 || !IsInt((*member)[0]) || !IsInt((*member)[1]))
        return std::string(key) + ": expected [low, high] integers";
    const IntRange range {(*member)[0].get<int>(), (*member)[1].get<int>()};
    // Equal ends are allowed, so [5, 5] is a valid range; [7, 3] is refused with "low 7 is above
    // high 3".
    if (range.x > range.y)
        return std::string(key) + ": low " + std::to_string(range.x) + " is above high "
             + std::to_string(range.y);
    *out = range;
    return {};
}

std::string ReadLayout(const JsonValue& object, LayoutType* out)
{
    const JsonValue* member = Json::Find(object, "layoutType");
    if (member == nullptr)
        return {};
    std::optional<LayoutType> layout;
    if (member->is_string())
        layout = ParseLayoutType(member->get<std::string>());
    else if (IsInt(*member))
    {
        const int value = member->get<int>();
        // The cast accepts any int, so a number counts as a layout only when LayoutTypeName has a
        // name for it. Otherwise `layout` stays empty and the error below quotes the raw JSON
        // value.
        if (!LayoutTypeName(static_cast<LayoutType>(value)).empty())
            layout = static_cast<LayoutType>(value);
    }
    if (!layout)
        return "layoutType: unknown layout " + member->dump();
    *out = *layout;
    return {};
}

std::string ReadPredefined(const JsonValue& object, std::optional<std::vector<PredefinedQuestion>>* out)
{
    const JsonValue* member = Json::Find(object, "predefinedQuestions");
    if (member == nullptr)
        return {};
    if (!member->is_array())
        return "predefinedQuestions: expected an array";
    // Questions gather in a local list, so one bad entry leaves the output untouched and no
    // half-read list gets out.
    std::vector<PredefinedQuestion> questions;
    for (std::size_t i = 0; i < member->size(); ++i)
    {
        const JsonValue& entry = (*member)[i];
        const std::string where = "predefinedQuestions[" + std::to_string(i) + "]";
        // A bare array such as [7] is itself the list of values, and the question keeps its
        // default operator. For an object the pointer moves to its "values" member, and becomes
        // null when that is missing, which the check after this block turns into an error.
        const JsonValue* values = &entry;
        PredefinedQuestion question;
        if (entry.is_object())
        {
            values = Json::Find(entry, "values");
            if (const JsonValue* op = Json::Find(entry, "operatorType"))
            {
                if (!op->is_string())
                    return where + ".operatorType: expected a string";
                question.operatorType = op->get<std::string>();
                bool known = false;
                // The symbol must match one of the listed operators exactly, so "x" is refused
                // although "X" is accepted.
                for (std::string_view symbol : kOperators)
                    known = known || symbol == question.operatorType;
                if (!known)
                    return where + ".operatorType: unknown operator \"" + question.operatorType + "\"";
            }
            for (const auto& [key, unused] : entry.items())
                if (key != "values" && key != "operatorType")
                    return where + ": unknown field \"" + key + "\"";
        }
        if (values == nullptr || !values->is_array() || values->empty())
            return where + ".values: expected a non-empty array of integers";
        for (const JsonValue& v : *values)
        {
            if (!IsInt(v))
                return where + ".values: expected a non-empty array of integers";
            question.values.push_back(v.get<int>());
        }
        questions.push_back(std::move(question));
    }
    *out = std::move(questions);
    return {};
}
} // namespace

Expected<ExamInfo> ExamInfo::FromJson(const JsonValue& object)
{
    if (!object.is_object())
        return Expected<ExamInfo>::Failure("exam: expected an object");
    // Refusing unknown keys makes a misspelt optional field an error; otherwise the exam would
    // silently run with the default.
    for (const auto& [key, unused] : object.items())
    {
        bool known = false;
        for (std::string_view field : kFields)
            known = known || field == key;
        if (!known)
            return Expected<ExamInfo>::Failure("unknown field \"" + key + "\"");
    }

    ExamInfo exam;
    const JsonValue* name = Json::Find(object, "name");
    if (name == nullptr || !name->is_string() || name->get<std::string>().empty())
        return Expected<ExamInfo>::Failure("name: expected a non-empty string");
    exam.name = name->get<std::string>();

    std::string error;
    // Keeps the first problem only. The readers all run regardless, because each call is evaluated
    // before its result gets here, so their order below decides which error is reported.
    auto check = [&](std::string problem) {
        if (error.empty() && !problem.empty())
            error = std::move(problem);
    };
    check(ReadLayout(object, &exam.layoutType));
    check(ReadRange(object, "leftSideRange", &exam.leftSideRange));
    check(ReadRange(object, "rightSideRange", &exam.rightSideRange));
    check(ReadInt(object, "incrementalValue", &exam.incrementalValue));
    // The last argument is the minimum: `within` may be 0, the two counts must be at least 1, and
    // members without one take any int.
    check(ReadInt(object, "within", &exam.within, 0));
    check(ReadInt(object, "questionsCount", &exam.questionsCount, 1));
    check(ReadInt(object, "randomAfter", &exam.randomAfter));
    check(ReadInt(object, "numbersCount", &exam.numbersCount, 1));
    if (const JsonValue* random = Json::Find(object, "allTasksRandom"))
    {
        if (!random->is_boolean())
            check("allTasksRandom: expected true or false");
        else
            exam.allTasksRandom = random->get<bool>();
    }
    check(ReadPredefined(object, &exam.predefinedQuestions));
    // Puts the exam's name before the problem, as in: exam "Sums": within: must be at least 0,
    // found -1. Failures above this point come without that prefix.
    if (!error.empty())
        return Expected<ExamInfo>::Failure("exam \"" + exam.name + "\": " + error);
    return exam;
}
