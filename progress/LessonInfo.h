#pragma once
/// LessonInfo: a lesson with its ordered exams and its stars. Starting it
/// plays its current exam; every correct answer raises the stars of the run
/// (up to three); finishing the exam records its stars and completion, adds
/// the stars to the balance through the daily goal tracker, moves on to the
/// next exam and raises `onProgressUpdate`. A new goal day clears the stars
/// and completion marks of every lesson while it loads.
///
/// A component (the lesson button derives from it). Its authored fields come
/// from the lesson catalogue (ApplyDefinition) before the object is created.
/// Main thread only.

#include "exams/ExamInfo.h"
#include "exams/TaskType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/util/Event.h"

#include <memory>
#include <string>
#include <vector>

struct LessonDefinition;

class LessonInfo : public ComponentOf<LessonInfo>
{
public:
    /// Stars of one exam run: 1 to 3 once finished.
    static constexpr int kMaxStars = 3;

    // ---- Authored ------------------------------------------------------------

    /// Stable id saved under "LastPlayedExam"; unique over all lessons.
    std::string uniqueId;
    /// The lesson's name on its button.
    std::string title;
    /// Kind of arithmetic of every exam of the lesson.
    TaskType taskType = TaskType::Addition;
    /// Category text and level number passed with the level events.
    std::string analyticsCategory;
    int analyticsLevel = 0;
    /// The exams in playing order; at least one.
    std::vector<std::shared_ptr<const ::ExamInfo>> exams;
    /// Points of a finished exam: lowest and highest.
    float minScore = 100.0f;
    float maxScore = 1000.0f;
    /// Correct answers needed for one, two and three stars.
    float examsForOneStar = 0.0f;
    float examsForTwoStars = 3.0f;
    float examsForThreeStars = 6.0f;

    /// Copies the authored fields of `definition`.
    void ApplyDefinition(const LessonDefinition& definition);

    // ---- Shared run-time state -------------------------------------------------

    /// The lesson whose exam is being played: set by OnExamStarted, cleared by
    /// OnExamFinished; reads none once that lesson is destroyed.
    static inline Ref<LessonInfo> CurrentLesson;
    /// Raised inside OnExamFinished after the exam was recorded; subscribers
    /// (lesson buttons, sections) redraw before it returns.
    static inline Event<> onProgressUpdate;

    // ---- Operations --------------------------------------------------------------

    /// Loading (run when the component is created; tests may call it directly):
    /// Stars = integer mean of the exams' saved stars; on a new goal day
    /// (DailyGoalTracker::Instance()->IsNewDay) stars and progress of every
    /// exam are stored as 0; the current exam becomes the first.
    void Load();

    /// Begins a run: CurrentLesson = this, no correct answers, 0 stars; tells
    /// the game interface (when one exists) PlayButtonPressed, stores the
    /// unique id under "LastPlayedExam", then LevelStarted(analyticsLevel,
    /// analyticsCategory).
    void OnExamStarted();
    /// Counts one correct answer and raises Stars to the highest threshold reached.
    void OnCorrectResult();
    /// Records the finished current exam in one atomic store batch: its stars
    /// (at least 1) under "Stars:" + name, the daily goal's count and the star
    /// balance (DailyGoalTracker::ExamDone), its progress 1. Then raises
    /// onProgressUpdate, clears CurrentLesson, moves to the next exam (wrapping)
    /// and tells the game interface LevelCompleted(analyticsLevel, analyticsCategory).
    void OnExamFinished();

    /// Mean of the exams' saved progress values, in [0, 1]; 0 without exams.
    float GetLessonProgress() const;
    /// Points of the running or last run: round-half-even of
    /// clamp(maxScore / questionsCount of the current exam × QuestionsDone,
    /// minScore, maxScore).
    int StarsScore() const;
    /// Stores `uniqueId` under "LastPlayedExam".
    void SaveLastPlayedExam() const;

    /// The current exam (null only for a lesson without exams).
    const std::shared_ptr<const ::ExamInfo>& ExamInfo() const { return _examInfo; }
    /// Correct answers of the current run.
    int QuestionsDone() const { return _questionsDone; }
    /// After Load: the lesson's average stars; from a run's start: the stars of that run.
    int Stars() const { return _stars; }

protected:
    void Awake() override { Load(); }

private:
    std::shared_ptr<const ::ExamInfo> _examInfo;
    int _questionsDone = 0;
    int _stars = 0;
};
