/*
 * Carries a lesson's stars and current exam between the settings store and a run. The authored
 * fields must be in place before Load, which walks `exams` to average the saved stars and pick the
 * first exam. A run then goes OnExamStarted, OnCorrectResult for each right answer,
 * OnExamFinished. `_questionsDone` and `_stars` hold the run between these calls, and `_examInfo`
 * stays on the finished exam until its result is stored.
 */
#include "progress/LessonInfo.h"

#include "platform/engine/util/MathUtil.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DailyGoalTracker.h"
#include "progress/LessonCatalog.h"
#include "progress/SaveKeys.h"
#include "services/GameInterface.h"

void LessonInfo::ApplyDefinition(const LessonDefinition& definition)
{
    uniqueId = definition.uniqueId;
    title = definition.title;
    taskType = definition.taskType;
    analyticsCategory = definition.analyticsCategory;
    analyticsLevel = definition.analyticsLevel;
    // Copies shared pointers, so the lesson and the definition refer to the same exam objects.
    exams = definition.exams;
    minScore = definition.minScore;
    maxScore = definition.maxScore;
    examsForOneStar = definition.examsForOneStar;
    examsForTwoStars = definition.examsForTwoStars;
    examsForThreeStars = definition.examsForThreeStars;
}

void LessonInfo::Load()
{
    SettingsStore& store = SettingsStore::Current();
    int sum = 0;
    for (const auto& exam : exams)
    {
        // A value the game never writes (outside 0 to 3) counts as no stars.
        const int stars = store.GetInt(SaveKeys::Stars(exam->name), 0);
        sum += stars >= 0 && stars <= kMaxStars ? stars : 0;
    }
    // Integer division drops the fraction: saved stars 3, 3 and 2 give 8 / 3 = 2. An exam with
    // nothing saved counts as 0 and lowers the mean.
    _stars = exams.empty() ? 0 : sum / static_cast<int>(exams.size());

    const DailyGoalTracker* tracker = DailyGoalTracker::Instance();
    if (tracker != nullptr && tracker->IsNewDay)
    {
        // Replaces the mean computed above, which was read before the saved stars are zeroed
        // below.
        _stars = 0;
        // One group per lesson; a kill half-way leaves the goal day unsaved,
        // so the next start resets again.
        SettingsStore::Batch batch(store);
        for (const auto& exam : exams)
        {
            store.SetInt(SaveKeys::Stars(exam->name), 0);
            exam->SetProgress(0.0f);
        }
    }
    // The position in the list is not saved, so a reload returns to the first exam.
    _examInfo = exams.empty() ? nullptr : exams.front();
}

void LessonInfo::OnExamStarted()
{
    CurrentLesson = this;
    _questionsDone = 0;
    _stars = 0;
    if (auto* game = HyperCasual::GameInterface::Instance())
        game->PlayButtonPressed();
    SaveLastPlayedExam();
    if (auto* game = HyperCasual::GameInterface::Instance())
        game->LevelStarted(analyticsLevel, analyticsCategory);
}

void LessonInfo::OnCorrectResult()
{
    ++_questionsDone;
    // Each threshold reached overwrites: the highest one wins.
    const float done = static_cast<float>(_questionsDone);
    // With the default thresholds 0, 3 and 6, one or two correct answers give 1 star, three to
    // five give 2, and six or more give 3.
    if (done >= examsForOneStar)
        _stars = 1;
    if (done >= examsForTwoStars)
        _stars = 2;
    if (done >= examsForThreeStars)
        _stars = kMaxStars;
}

void LessonInfo::OnExamFinished()
{
    if (_stars == 0)
        _stars = 1; // a finished exam always earns a star
    if (_examInfo != nullptr)
    {
        SettingsStore& store = SettingsStore::Current();
        // The batch ends with this block, before subscribers are told to redraw.
        SettingsStore::Batch batch(store);
        store.SetInt(SaveKeys::Stars(_examInfo->name), _stars);
        if (DailyGoalTracker* tracker = DailyGoalTracker::Instance())
            tracker->ExamDone(_stars);
        _examInfo->SetProgress(1.0f);
    }
    onProgressUpdate.Invoke();
    // A subscriber may have started another lesson by now; that one must stay current.
    if (CurrentLesson.get() == this)
        CurrentLesson = nullptr;
    for (std::size_t i = 0; i < exams.size(); ++i)
    {
        if (exams[i] == _examInfo)
        {
            // Wraps at the end: with three exams, index 2 leads to (2 + 1) % 3 = 0. The break is
            // essential, since the next pass would match the new `_examInfo` and advance again.
            _examInfo = exams[(i + 1) % exams.size()];
            break;
        }
    }
    if (auto* game = HyperCasual::GameInterface::Instance())
        game->LevelCompleted(analyticsLevel, analyticsCategory);
}

float LessonInfo::GetLessonProgress() const
{
    if (exams.empty())
        return 0.0f;
    float sum = 0.0f;
    for (const auto& exam : exams)
        sum += MathUtil::Clamp01(exam->GetProgress());
    return sum / static_cast<float>(exams.size());
}

int LessonInfo::StarsScore() const
{
    const int count = _examInfo != nullptr ? _examInfo->questionsCount : 0;
    // Also keeps the division below from dividing by zero.
    if (count <= 0)
        return MathUtil::RoundHalfToEven(minScore);
    // With maxScore 1000, 16 questions and 5 correct answers, 62.5 * 5 = 312.5, which rounds to
    // the even 312. No correct answers give 0, raised to minScore.
    const float points = maxScore / static_cast<float>(count) * static_cast<float>(_questionsDone);
    return MathUtil::RoundHalfToEven(MathUtil::Clamp(points, minScore, maxScore));
}

void LessonInfo::SaveLastPlayedExam() const
{
    SettingsStore::Current().SetString(SaveKeys::LastPlayedExam, uniqueId);
}
