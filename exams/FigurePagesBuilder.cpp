/*
 * Builds the four figure pages and the "Let's learn" panel into an exam screen that already
 * exists. The picture kinds are loaded once and handed to each page builder, which makes a
 * full-screen page with a centred card, fills it with figure groups and labels, and wires these to
 * a layout component. Each page ends up inactive and registered in MathExams, which is how the
 * exam reaches it, and in the returned struct. Sibling order decides what covers what, so the
 * pages are inserted at fixed places among the screen's children while the panel is appended last.
 */
#include "exams/FigurePagesBuilder.h"

#include <string>

#include "exams/CountAndWriteExamLayout.h"
#include "exams/DigitHintAnimation.h"
#include "exams/FigureGroup.h"
#include "exams/FigurePictures.h"
#include "exams/HintStrokeGraphic.h"
#include "exams/FiguresExamLayout.h"
#include "exams/FiguresTapAnswerExamLayout.h"
#include "exams/HowToWriteExamLayout.h"
#include "exams/Palette.h"
#include "exams/ScreenParts.h"
#include "exams/internal/ShapeTextures.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "recognition/components/GlyphDrawInput.h"
#include "recognition/components/StrokeGraphic.h"

using namespace Scrivio::InkMatch;
using ScreenParts::AddImage;
using ScreenParts::AddLabel;
using ScreenParts::Box;
using ScreenParts::Stretched;

namespace
{
using Palette::kPaper;
using Palette::kPaperShadow;
using Palette::kInk;
using Palette::kCoral;
constexpr Color kSun = Color::FromBytes(255, 200, 60);
constexpr Color kDim = Color::FromBytes(4, 24, 50, 170);

// Reference units (1536 × 2048), in the frame of the centred pages.
constexpr float kWidth = 1536.0f;
constexpr float kHeight = 2048.0f;
constexpr float kCardLeft = 80.0f;
constexpr float kCardBottom = 650.0f;
// The card spans y 650 to 1790, so everything placed on it has to stay between these two values.
constexpr float kCardHeight = 1140.0f;
constexpr float kCardRadius = 48.0f;
// Runs from 1600 to 1780: 10 units below the card's top edge and 10 above kFiguresTop. A taller
// line needs the figure area lowered as well.
constexpr float kTopLineY = 1600.0f;    // the task or question line inside the card (two lines fit)
constexpr float kTopLineHeight = 180.0f;
constexpr int kTaskFontSize = 76;
constexpr int kTapQuestionFontSize = 150;
constexpr int kOperatorFontSize = 300;
constexpr float kFiguresBottom = 700.0f;
constexpr float kFiguresTop = 1590.0f;
// Two groups and the operator take 540 + 220 + 540 = 1300 units of the card's 1376, which leaves
// 38 on each side.
constexpr float kSideWidth = 540.0f;    // one group of the two-group pages
constexpr float kOperatorWidth = 220.0f;
// Tap buttons where the answer fields are on the other pages.
constexpr float kTapButtonSide = 280.0f;
constexpr float kTapButtonGap = 60.0f;
// The buttons reach from 190 to 470, well below the card's bottom edge at 650.
constexpr float kTapButtonBottom = 190.0f;
constexpr int kTapFontSize = 170;
constexpr float kMarkerSide = 110.0f;    // the finger marker on the top edge of a two-digit field

// The scale grows from 0 to 1.1 at 0.15 s and settles at 1 at 0.25 s, a short overshoot. The state
// has to carry the name ExamLayout::kPopInState, because FigurePages::PopIn looks it up by that
// name and does nothing when it is missing.
std::shared_ptr<const AnimatorController> PopController()
{
    AnimationCurve pop({Keyframe(0.0f, 0.0f), Keyframe(0.15f, 1.1f), Keyframe(0.25f, 1.0f)});
    auto clip = AnimationClip::Builder(ExamLayout::kPopInState, 0.25f).Scale("", pop).Build();
    return AnimatorController::Builder().State("Idle", nullptr).State(ExamLayout::kPopInState, clip).Build();
}

/// One page: a full-screen object holding a frame centred like the screen's pages and answer
/// rows (the card, the figures, the tap buttons where the answer fields are).
struct Page
{
    GameObject* root;
    GameObject* middle;
};

// Creates the page and its card; the caller adds the layout component to `root` and puts the
// content in `middle`. `siblingIndex` is the place among the children of `screenRoot` and so
// decides which parts of the screen cover the page.
Page MakePage(GameObject* screenRoot, int siblingIndex, std::string name, ShapeTextures& shapes)
{
    Page page;
    page.root = Stretched(screenRoot, std::move(name));
    page.root->SetSiblingIndex(siblingIndex);
    // Anchored at the parent's centre and shifted by half its size (-768, -1024), so the frame
    // stays centred in a window of another height. Its children can then use plain canvas
    // coordinates from 0 to 1536 and 0 to 2048.
    page.middle = Box(page.root, "Middle", -kWidth * 0.5f, -kHeight * 0.5f, kWidth, kHeight, {0.5f, 0.5f});
    const float width = kWidth - 2.0f * kCardLeft;
    // Made before the card so that it lies behind it; only the 14 units by which it is lower
    // remain visible.
    Image* shadow = AddImage(Box(page.middle, "Card Shadow", kCardLeft, kCardBottom - 14.0f, width, kCardHeight), kPaperShadow);
    shapes.RoundedRect(shadow, kCardRadius);
    Image* card = AddImage(Box(page.middle, "Card", kCardLeft, kCardBottom, width, kCardHeight), kPaper);
    shapes.RoundedRect(card, kCardRadius);
    return page;
}

// A bold, centred line across the card, inset 40 units on both sides (x 120 to 1416). It starts
// empty, and the layout sets the text later.
Text* Line(GameObject* parent, std::string name, float y, float height, int fontSize, Color color = kInk)
{
    GameObject* object = Box(parent, std::move(name), kCardLeft + 40.0f, y, kWidth - 2.0f * kCardLeft - 80.0f, height);
    Text* label = AddLabel(object, "", fontSize, TextAnchor::MiddleCenter, color);
    label->font = FontId::Bold;
    return label;
}

/// A group of `count` figure images arranged in its box; the images join `images`.
GameObject* FigureBox(GameObject* parent, std::string name, float x, float y, float width, float height, int count,
    std::vector<Ref<Image>>& images)
{
    GameObject* box = Box(parent, std::move(name), x, y, width, height);
    for (int i = 1; i <= count; ++i)
    {
        Image* image = AddImage(box->CreateChild("Figure " + std::to_string(i)), Color::white());
        image->preserveAspect = true;
        // The list belongs to the page, not to this group, so a call for one page runs over the
        // pictures of all its groups and they show the same kind.
        images.emplace_back(image);
    }
    // Arrange reads the size of the box and places its children, so it comes after the box has its
    // size and all figures exist. Later calls with a smaller count hide the surplus figures and
    // place the others anew.
    box->AddComponent<FigureGroup>()->Arrange(count);
    box->AddComponent<Animator>()->SetController(PopController());
    return box;
}

/// Entries 1 to kFigurePageLimits.countGroups, entry n − 1 holding n figures, all in the page's figure area.
std::vector<Ref<GameObject>> CountGroups(GameObject* parent, std::vector<Ref<Image>>& images)
{
    // With 20 groups this makes 1 + 2 + … + 20 = 210 images, all of which join `images`.
    std::vector<Ref<GameObject>> groups;
    const float width = kWidth - 2.0f * kCardLeft - 80.0f;
    for (int n = 1; n <= kFigurePageLimits.countGroups; ++n)
    {
        GameObject* group = FigureBox(parent, "Figures " + std::to_string(n), kCardLeft + 40.0f, kFiguresBottom, width,
            kFiguresTop - kFiguresBottom, n, images);
        // All groups occupy the same area, so they start hidden; two shown together would lie on
        // top of each other.
        group->SetActive(false);
        groups.emplace_back(group);
    }
    return groups;
}

// Addition-style page with a left group, an operator and a right group; the answer is written in
// the screen's own answer fields, so none are made here.
void BuildFiguresPage(FigurePagesScreen& out, ExamScreen& screen, ShapeTextures& shapes, int at,
    const std::vector<FigureKind>& kinds)
{
    Page page = MakePage(screen.root, at, "Figures Layout", shapes);
    auto* layout = page.root->AddComponent<FiguresExamLayout>();
    layout->mathExams = screen.mathExams;
    layout->figureTypes = kinds;
    layout->taskText = Line(page.middle, "Task", kTopLineY, kTopLineHeight, kTaskFontSize);
    const float h = kFiguresTop - kFiguresBottom;
    // (1536 - 1080 - 220) / 2 = 118, so the left group covers x 118 to 658, the operator 658 to
    // 878 and the right group 878 to 1418.
    const float left = (kWidth - 2.0f * kSideWidth - kOperatorWidth) * 0.5f;
    layout->leftSideFigures = FigureBox(page.middle, "Left Figures", left, kFiguresBottom, kSideWidth, h, kFigurePageLimits.figuresPerSide,
        layout->figureImages);
    layout->rightSideFigures = FigureBox(page.middle, "Right Figures", left + kSideWidth + kOperatorWidth, kFiguresBottom,
        kSideWidth, h, kFigurePageLimits.figuresPerSide, layout->figureImages);
    GameObject* op = Box(page.middle, "Operator", left + kSideWidth, kFiguresBottom, kOperatorWidth, h);
    Text* opText = AddLabel(op, "+", kOperatorFontSize, TextAnchor::MiddleCenter, kCoral);
    opText->font = FontId::Bold;
    layout->operatorText = opText;
    // The page is switched off once it is complete.
    page.root->SetActive(false);
    screen.mathExams->figuresPageLayout = layout;
    out.figures = layout;
}

// Like the figures page, but with a question line on top, the task line at the bottom of the card
// and round answer buttons below it.
void BuildTapPage(FigurePagesScreen& out, ExamScreen& screen, ShapeTextures& shapes, int at,
    const std::vector<FigureKind>& kinds)
{
    Page page = MakePage(screen.root, at, "Figures Tap Answer Layout", shapes);
    auto* layout = page.root->AddComponent<FiguresTapAnswerExamLayout>();
    layout->mathExams = screen.mathExams;
    layout->figureTypes = kinds;
    layout->questionText = Line(page.middle, "Question", kTopLineY, kTopLineHeight, kTapQuestionFontSize);
    // This line takes y 660 to 770, which is why the figures start higher here than on the other
    // pages.
    layout->taskText = Line(page.middle, "Task", kCardBottom + 10.0f, 110.0f, kTaskFontSize - 8);
    // The figures get y 790 to 1530, a height of 740: 20 units above the task line and 70 below
    // the question line.
    const float bottom = kFiguresBottom + 90.0f;
    const float h = kFiguresTop - 60.0f - bottom;
    const float left = (kWidth - 2.0f * kSideWidth - kOperatorWidth) * 0.5f;
    layout->leftSideFigures = FigureBox(page.middle, "Left Figures", left, bottom, kSideWidth, h, kFigurePageLimits.figuresPerSide,
        layout->figureImages);
    layout->rightSideFigures = FigureBox(page.middle, "Right Figures", left + kSideWidth + kOperatorWidth, bottom,
        kSideWidth, h, kFigurePageLimits.figuresPerSide, layout->figureImages);

    // 4 × 280 + 3 × 60 = 1300, the same width as the figure groups, so the buttons start at x =
    // 118, 458, 798 and 1138 and end at 1418. The 4 and the 3 go with kAnswerButtons and must
    // change together with it.
    const float width = kTapButtonSide * 4.0f + kTapButtonGap * 3.0f;
    for (int i = 0; i < FiguresTapAnswerExamLayout::kAnswerButtons; ++i)
    {
        const float x = (kWidth - width) * 0.5f + static_cast<float>(i) * (kTapButtonSide + kTapButtonGap);
        GameObject* object = Box(page.middle, "Answer " + std::to_string(i), x, kTapButtonBottom, kTapButtonSide, kTapButtonSide);
        Image* shadow = AddImage(Box(object, "Shadow", 0.0f, -14.0f, kTapButtonSide, kTapButtonSide), kPaperShadow);
        // A radius of half the side turns the square into a circle.
        shapes.RoundedRect(shadow, kTapButtonSide * 0.5f);
        GameObject* faceObject = Stretched(object, "Face");
        Image* face = AddImage(faceObject, kSun, true);
        shapes.RoundedRect(face, kTapButtonSide * 0.5f);
        auto* button = object->AddComponent<Button>();
        button->targetGraphic = face;
        // The number is a child of the face and therefore drawn over it.
        Text* label = AddLabel(Stretched(faceObject, "Number"), "", kTapFontSize, TextAnchor::MiddleCenter, kInk);
        label->font = FontId::Bold;
        // Button and text are added in the same pass, so index i means the same answer in both
        // lists.
        layout->tapAnswerButtons.emplace_back(button);
        layout->tapAnswerTexts.emplace_back(label);
    }
    page.root->SetActive(false);
    screen.mathExams->figuresTapAnswerPageLayout = layout;
    out.tapAnswer = layout;
}

// Page with one group at a time; it holds a ready-made group for every size up to the limit
// instead of rearranging a single one.
void BuildCountPage(FigurePagesScreen& out, ExamScreen& screen, ShapeTextures& shapes, int at,
    const std::vector<FigureKind>& kinds)
{
    Page page = MakePage(screen.root, at, "Count And Write Layout", shapes);
    auto* layout = page.root->AddComponent<CountAndWriteExamLayout>();
    layout->mathExams = screen.mathExams;
    layout->figureTypes = kinds;
    layout->taskText = Line(page.middle, "Task", kTopLineY, kTopLineHeight, kTaskFontSize);
    layout->numbers = CountGroups(page.middle, layout->figureImages);
    page.root->SetActive(false);
    screen.mathExams->countAndWriteExamLayout = layout;
    out.countAndWrite = layout;
}

/// A writing hint over answer field `field`: the faint digit, the ink and the finger.
GameObject* Hint(GameObject* field, std::string name)
{
    return DigitHintAnimation::BuildOver(field, std::move(name), "how-to-write page")->gameObject();
}

/// The finger beside a field of the two-digit row that shows where to write next.
GameObject* FingerMarker(GameObject* field)
{
    GameObject* marker = field->CreateChild("Finger Marker");
    RectTransform& t = marker->transform();
    // The marker hangs on the middle of the field's top edge by its own bottom centre. The offset
    // of -0.2 × 110 = -22 lowers it a little into the field, with 88 units standing out above.
    t.anchorMin = t.anchorMax = Vector2{0.5f, 1.0f};
    t.pivot = Vector2{0.5f, 0.0f};
    t.anchoredPosition = Vector2{0.0f, -kMarkerSide * 0.2f};
    t.sizeDelta = Vector2{kMarkerSide, kMarkerSide};
    Image* image = AddImage(marker, kCoral);
    ScreenParts::SetPicture(image, "pictures/figures/finger-down", t.sizeDelta, "how-to-write page");
    image->preserveAspect = true;
    marker->SetActive(false);
    return marker;
}

// The panel opens the how-to-write page and is closed through either of two buttons: the play
// button on the card or the dimmed background. It is a child of the screen root, not of the page,
// so that it can also cover the answer rows and the top bar. It starts hidden, and the layout
// receives it as letsLearnPanel.
void BuildLetsLearn(FigurePagesScreen& out, HowToWriteExamLayout* layout, ExamScreen& screen, ShapeTextures& shapes)
{
    GameObject* panel = Stretched(screen.root, "Lets Learn Panel");
    Image* dim = AddImage(panel, kDim, true);
    auto* dimButton = panel->AddComponent<Button>();
    dimButton->targetGraphic = dim;
    // Without this the whole background could change its look on a press.
    dimButton->transition = Selectable::Transition::None;
    GameObject* middle = Box(panel, "Middle", -kWidth * 0.5f, -kHeight * 0.5f, kWidth, kHeight, {0.5f, 0.5f});
    Image* card = AddImage(Box(middle, "Card", 180.0f, 620.0f, kWidth - 360.0f, 900.0f), kPaper);
    shapes.RoundedRect(card, kCardRadius);
    card->gameObject()->AddComponent<Animator>()->SetController(PopController());
    GameObject* c = card->gameObject();
    // Starts clear so that a picture that cannot be set leaves no blank square. The card is 1176
    // wide, so x = 588 - 190 = 398 centres the mascot.
    Image* mascot = AddImage(Box(c, "Mascot", (kWidth - 360.0f) * 0.5f - 190.0f, 480.0f, 380.0f, 380.0f), Color::clear());
    if (ScreenParts::SetPicture(mascot, "pictures/mascot/octopus-happy", Vector2{380.0f, 380.0f}, "how-to-write page"))
        mascot->preserveAspect = true;
    GameObject* title = Box(c, "Title", 40.0f, 270.0f, kWidth - 440.0f, 210.0f);
    Text* text = AddLabel(title, "Let's learn to write numbers!", 84, TextAnchor::MiddleCenter, kInk);
    text->font = FontId::Bold;
    GameObject* play = Box(c, "Play", (kWidth - 360.0f) * 0.5f - 110.0f, 40.0f, 220.0f, 220.0f);
    Image* face = AddImage(play, kCoral, true);
    // If the icon cannot be set, a coral circle with a text symbol takes its place and the button
    // stays usable.
    if (!ScreenParts::SetPicture(face, "pictures/ui/icon-play", Vector2{220.0f, 220.0f}, "how-to-write page"))
    {
        shapes.RoundedRect(face, 110.0f);
        AddLabel(Stretched(play, "Icon"), "\xE2\x96\xB6", 120, TextAnchor::MiddleCenter, Color::white());
    }
    auto* button = play->AddComponent<Button>();
    button->targetGraphic = face;
    // The handlers capture a Ref and test it on each click, so a click does nothing when the Ref
    // no longer yields the page.
    Ref<HowToWriteExamLayout> page(layout);
    for (Button* b : {button, dimButton})
        b->onClick.AddListener([page] {
            if (HowToWriteExamLayout* l = page.get())
                l->DismissLetsLearn();
        });
    panel->SetActive(false);
    layout->letsLearnPanel = panel;
    // Callers get the play button only; the background button stays internal.
    out.letsLearnButton = button;
}

// The page with the most parts: one task label per question, figure groups for every size, and
// hints and finger markers attached to the screen's answer fields. The fields must therefore exist
// already; with fewer than two answer groups the page is built without hints.
void BuildHowToWritePage(FigurePagesScreen& out, ExamScreen& screen, ShapeTextures& shapes, int at,
    const std::vector<FigureKind>& kinds)
{
    Page page = MakePage(screen.root, at, "How To Write Layout", shapes);
    auto* layout = page.root->AddComponent<HowToWriteExamLayout>();
    layout->mathExams = screen.mathExams;
    layout->figureTypes = kinds;
    layout->taskFormats = {"How many {figures}? Write the number.", "Count the {figures}. Write how many.",
        "Write the number of {figures}."};
    // 24 hidden labels at the same place, one per question. FigurePageProblem rejects a
    // how-to-write exam with more questions than questionSlots, so label and limit have to come
    // from the same constant.
    for (int k = 0; k < kFigurePageLimits.questionSlots; ++k)
    {
        Text* task = Line(page.middle, "Task " + std::to_string(k), kTopLineY, kTopLineHeight, kTaskFontSize);
        task->gameObject()->SetActive(false);
        layout->taskTexts.emplace_back(task);
    }
    layout->numbers = CountGroups(page.middle, layout->figureImages);

    // The hints live on the fields the child writes in: group 0 for one digit, group 1 for two.
    if (screen.answerGroups.size() >= 2)
    {
        const std::vector<GameObject*> one = screen.answerGroups[0]->children();
        // Children without a RecognizeNumber are passed over.
        for (GameObject* field : one)
            if (RecognizeNumber* recognizer = field->GetComponent<RecognizeNumber>())
            {
                layout->oneNumberRecognizer = recognizer;
                // The single field gets a separate hint for each question slot, whereas each field
                // of the two-digit row below gets just one.
                for (int k = 0; k < kFigurePageLimits.questionSlots; ++k)
                    layout->oneNumberAnimators.emplace_back(Hint(field, "Hint " + std::to_string(k)));
            }
        for (GameObject* field : screen.answerGroups[1]->children())
            if (RecognizeNumber* recognizer = field->GetComponent<RecognizeNumber>())
            {
                // Recognizer, hint and marker are added together, so entry i of the three lists
                // belongs to the same field, in the order of the row's children.
                layout->exam10Recognizers.emplace_back(recognizer);
                layout->exam10Animators.emplace_back(Hint(field, "Hint"));
                layout->exam10FingerObjects.emplace_back(FingerMarker(field));
            }
    }
    page.root->SetActive(false);
    screen.mathExams->howToWriteExamLayout = layout;
    out.howToWrite = layout;
    // Comes last because the panel's buttons need the finished layout, and because a panel
    // appended to the screen root after everything else lies on top.
    BuildLetsLearn(out, layout, screen, shapes);
}
} // namespace

// Needs a screen whose `root` and `mathExams` are set, as both are used without a check.
// `notebook` and the answer groups may be absent.
FigurePagesScreen BuildFigurePages(ExamScreen& screen, ShapeTextures& shapes)
{
    FigurePagesScreen out;
    auto* pictures = screen.root->AddComponent<FigurePictures>();
    // Each page receives its own copy of this list. If it is empty, FigureExamLayout leaves
    // pictures and task line as they are.
    const std::vector<FigureKind> kinds = pictures->Load();
    // The pages go right after the text pages, under the answer rows, bar and popups.
    GameObject* pages = screen.notebook ? screen.notebook->gameObject()->parent() : nullptr;
    // With the text pages at index 1, the new pages take 2, 3, 4 and 5, and each insertion moves
    // the answer rows and later siblings up by one, so they stay in front. Without a notebook,
    // counting starts at 1.
    int at = pages ? pages->GetSiblingIndex() + 1 : 1;
    BuildFiguresPage(out, screen, shapes, at++, kinds);
    BuildTapPage(out, screen, shapes, at++, kinds);
    BuildCountPage(out, screen, shapes, at++, kinds);
    BuildHowToWritePage(out, screen, shapes, at++, kinds);
    return out;
}
