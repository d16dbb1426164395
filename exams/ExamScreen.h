#pragma once
/// The exam screen: a sea background, a top bar with the back, restart and skip buttons and the
/// progress bar, the notebook page and the single-number page, and three rows of answer fields
/// (one, two and three digits) whose verdicts go to the screen's MathExams. The feedback popups
/// (with their sounds) and the ten progress tones are part of the screen; the completed screen
/// is handed to the driver by whoever composes the scene.
///
/// Layout in reference-canvas units (1536 × 2048, y up); on a taller window the top bar keeps to
/// the top edge and the pages with the answer rows stay together in the middle.

#include <filesystem>
#include <vector>

#include "exams/MathExams.h"
#include "exams/NotebookExamLayout.h"
#include "exams/SingleNumberExamLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class ShapeTextures;

/// What BuildExamScreen made (all owned by the scene).
struct ExamScreen
{
    GameObject* root = nullptr; ///< the exam screen (MathExams.rootPanel); built inactive
    MathExams* mathExams = nullptr;
    NotebookExamLayout* notebook = nullptr;
    SingleNumberExamLayout* singlePage = nullptr;
    Button* backButton = nullptr;
    Button* restartButton = nullptr;
    Button* skipButton = nullptr;
    Image* progressBar = nullptr;
    /// Group n − 1 holds the n answer fields of n-digit answers.
    std::vector<GameObject*> answerGroups;
    /// The layer above the pages and fields that holds the feedback popups.
    GameObject* popupLayer = nullptr;
    MessagePopupWithEmojis* panelCorrect = nullptr;
    MessagePopupWithEmojis* panelWrong = nullptr;
};

struct ExamScreenOptions
{
    /// The digit-field settings; empty: content/recognition/digit-field.json.
    std::filesystem::path fieldSettings;
};

/// Builds the exam screen under `canvas` (a Canvas object stretched to the window). Shapes are
/// drawn by `shapes`, which must be created before the screen's images are shown.
ExamScreen BuildExamScreen(GameObject* canvas, ShapeTextures& shapes, const ExamScreenOptions& options = {});
