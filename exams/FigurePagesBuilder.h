#pragma once
/// Builds the exam screen's four counting pages (figures, tap-answer, count-and-write and
/// how-to-write) into a screen made by BuildExamScreen, and hands them to its MathExams. The
/// pages share the screen's answer rows: the how-to-write page's writing hints sit on the
/// fields of the one- and two-digit rows. Its "let's learn" overlay lies above everything.

#include "exams/ExamScreen.h"
#include "exams/FigurePageLimits.h"

class CountAndWriteExamLayout;
class FiguresExamLayout;
class FiguresTapAnswerExamLayout;
class HowToWriteExamLayout;

/// What BuildFigurePages made (owned by the scene).
struct FigurePagesScreen
{
    FiguresExamLayout* figures = nullptr;
    FiguresTapAnswerExamLayout* tapAnswer = nullptr;
    CountAndWriteExamLayout* countAndWrite = nullptr;
    HowToWriteExamLayout* howToWrite = nullptr;
    Button* letsLearnButton = nullptr; ///< dismisses the how-to-write page's overlay
};

/// Adds the pages to `screen`, sized by kFigurePageLimits (after its answer rows and popups were built).
FigurePagesScreen BuildFigurePages(ExamScreen& screen, ShapeTextures& shapes);
