#pragma once
/// ExamLayout: the base of the exam page layouts. The exam driver (MathExams) talks to the
/// active layout only through these operations: it hands over the exam definition and each
/// question's operands, shows and hides the question, and tells it when a question was answered
/// or skipped. A layout computes the question's `Result` (the operand fold) for the driver.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class ExamInfo;
class Text;
class MathExams;

class ExamLayout : public Component
{
public:
    /// The animator state a page plays when its question appears (on the question line's
    /// object or the object holding it).
    static constexpr const char* kPopInState = "Pop In";

    /// Called when a next-question animation ends.
    using AnimationCallback = std::function<void()>;

    Ref<MathExams> mathExams; ///< the driver whose popups and ExamCompleted the layout reads (authored)

    /// The answer of the shown question (written by SetValues).
    int Result() const { return _result; }
    /// The exam definition (written by SetExamInfo; null before).
    const std::shared_ptr<const ExamInfo>& GetExamInfo() const { return _examInfo; }
    /// Operands of the shown question.
    const std::shared_ptr<std::vector<int>>& questionValues() const { return _questionValues; }
    /// Operator symbol of the shown question ("+", "-", "X", "÷", ...).
    const std::string& operatorType() const { return _operatorType; }
    /// The last callback handed to PlayNextQuestionAnimation.
    const AnimationCallback& OnNextQuestionAnimationComplete() const { return _onNextQuestionAnimationComplete; }

    virtual void SetExamInfo(std::shared_ptr<const ExamInfo> examInfo);
    /// Shows the question `values` combined with `operatorType`: Result becomes their fold and
    /// the list itself (not a copy) becomes questionValues; then UpdateQuestionText.
    virtual void SetValues(std::shared_ptr<std::vector<int>> values, std::string operatorType);
    /// The two-operand form: a new list [left, right].
    virtual void SetValues(int left, int right, std::string operatorType);
    /// Rebuilds the shown question text (the base shows none).
    virtual void UpdateQuestionText() {}
    /// Shows or hides the question (the base has none to show).
    virtual void ShowQuestion(bool show) { (void)show; }
    /// Whether the question can be seen now.
    virtual bool IsQuestionVisible() const { return true; }
    /// Question `questionIndex` was answered (or skipped).
    virtual void NextQuestion(int questionIndex, bool skipped)
    {
        (void)questionIndex;
        (void)skipped;
    }
    /// Plays the move to the next question; the base only keeps `onComplete`.
    virtual void PlayNextQuestionAnimation(int questionIndex, AnimationCallback onComplete);

    /// The question line of both text layouts: "3 + 4 =", "5 =" (empty without operands).
    static std::string QuestionLine(const std::vector<int>& values, const std::string& operatorType);

protected:
    ExamLayout() = default;
    ExamLayout(const ExamLayout&) = default;

    /// Plays kPopInState on the animator of `line` or of its parent, when there is one.
    static void PopIn(const Text* line);

    AnimationCallback _onNextQuestionAnimationComplete;

private:
    int _result = 0;
    std::shared_ptr<const ExamInfo> _examInfo;
    std::shared_ptr<std::vector<int>> _questionValues;
    std::string _operatorType;
};
