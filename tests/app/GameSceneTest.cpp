// The game scene as a child plays it: a lesson button opens the exam screen, every question of
// the lesson's exam is answered by writing its digits into the answer fields, the completed
// screen's continue button leads back to the lesson list. Also the start lesson of --lesson
// and the two lesson flags of the executable.

#include "app/Autoplay.h"
#include "app/GameScene.h"

#include "exams/MathExams.h"
#include "exams/OperandFold.h"
#include "menus/FoldButton.h"
#include "menus/GameMusic.h"
#include "menus/MainPanel.h"
#include "menus/SettingsPanel.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/ui/Toggle.h"
#include "progress/SaveKeys.h"
#include "platform/engine/Scene.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Resources.h"
#include "platform/device/PointerInput.h"
#include "progress/PanelGift.h"
#include "services/CrossPromo.h"
#include "services/LoaderScene.h"
#include "platform/storage/SettingsStore.h"
#include "progress/LessonInfo.h"
#include "progress/LessonInfoProgressBarGroup.h"
#include "progress/LessonPanel.h"
#include "platform/ui/Button.h"
#include "progress/PanelCompleted.h"
#include "tests/exams/ExamTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <unistd.h>
#include <sstream>

namespace
{
const std::filesystem::path kContent = std::filesystem::path(INKFISH_SOURCE_DIR) / "content";

class GameSceneTest : public UiSceneTest
{
protected:
    MathExams* exams = nullptr;
    std::shared_ptr<Scrivio::InkMatch::GlyphSet> digits;

    void SetUp() override
    {
        SettingsStore::Install(SettingsStore::InMemory());
        // A child who has been through the first-run tutorial (tests/onboarding plays it).
        SettingsStore::Current().SetInt(SaveKeys::TutorialDone, 1);
        Resources::SetContentFolder(kContent);
        digits = LoadDigitTemplates();
        ASSERT_NE(digits, nullptr);
    }
    void TearDown() override
    {
        Shutdown();
        SetGameSceneStartLesson("");
        Resources::SetContentFolder({});
        SettingsStore::Install(nullptr);
    }

    void LoadGame()
    {
        Load([](Scene& s) { BuildGameScene(s); }, "game");
        StepFrames(2);
        exams = Object::FindObjectOfType<MathExams>(true);
        ASSERT_NE(exams, nullptr);
    }
    GameObject* ExamScreen() const { return exams->rootPanel.get(); }
    LessonInfo* Lesson(const std::string& id) const
    {
        for (LessonInfo* lesson : Object::FindObjectsOfType<LessonInfo>(true))
            if (lesson->uniqueId == id)
                return lesson;
        return nullptr;
    }
    /// The answer of the question line shown, worked out from its text ("3 + 4 =").
    int AnswerOfQuestionLine() const
    {
        const auto* notebook = dynamic_cast<const NotebookExamLayout*>(exams->activeLayout());
        const auto* single = dynamic_cast<const SingleNumberExamLayout*>(exams->activeLayout());
        const std::string line = notebook ? notebook->questionText->text : single->questionText->text;
        std::istringstream in(line);
        std::vector<int> values;
        std::string op;
        for (std::string token; in >> token && token != "=";)
        {
            if (std::isdigit(static_cast<unsigned char>(token[0])))
                values.push_back(std::stoi(token));
            else
                op = token;
        }
        return FoldOperands(values, op);
    }
};
} // namespace

TEST_F(GameSceneTest, ALessonButtonOpensItsExamAndBackReturns)
{
    // A silent device that still loads the sounds, so that a tap that cannot play is heard of.
    SilentAudioDevice audio(SilentAudioDevice::ClockFunction{}, [](const std::filesystem::path&) {
        return std::optional<double>(0.3);
    });
    AudioDevice::SetCurrent(&audio);
    struct Restore
    {
        GameSceneTest& test;
        ~Restore()
        {
            test.Shutdown(); // the sources stop their voices while the device lives
            AudioDevice::SetCurrent(nullptr);
        }
    } restore{*this};
    LoadGame();
    EXPECT_FALSE(ExamScreen()->activeSelf());
    // Every section starts folded: the child opens the first one by its header.
    EXPECT_TRUE(Object::FindObjectsOfType<LessonInfo>().empty());
    const FoldButton* section = Object::FindObjectOfType<FoldButton>();
    ASSERT_NE(section, nullptr);
    Tap(UiTest::PointInRect(section->foldButton->transform(), {0.5f, 0.5f}));
    StepSeconds(1.1f);
    const std::vector<LessonInfo*> shown = Object::FindObjectsOfType<LessonInfo>();
    ASSERT_FALSE(shown.empty());
    LessonInfo* first = shown.front();
    EXPECT_EQ(first->gameObject()->GetComponentInParent<FoldButton>(), section);
    const Button* button = first->GetComponentInChildren<Button>();
    ASSERT_NE(button, nullptr);
    Tap(UiTest::PointInRect(button->transform(), {0.5f, 0.5f}));
    StepFrames(1);
    ASSERT_TRUE(ExamScreen()->activeSelf());
    EXPECT_EQ(exams->LessonInfo.get(), first);
    EXPECT_EQ(LessonInfo::CurrentLesson.get(), first);
    EXPECT_EQ(exams->currentTask(), 0);
    GameMusic* music = GameMusic::Instance();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->currentMusic);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(music->currentMusic->volume, 0.0f) << "the music fades out for the exam";

    Tap(UiTest::PointInRect(exams->rootPanel->Find("Top Bar/Back Button")->transform(), {0.5f, 0.5f}));
    EXPECT_FALSE(ExamScreen()->activeSelf());
    EXPECT_TRUE(first->gameObject()->activeInHierarchy()) << "the lesson buttons show again";
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(music->currentMusic->volume, 1.0f) << "and back in after it";
    // Each tap was heard, also the one that hid its own screen.
    EXPECT_FALSE(log.Contains("Cannot play a disabled audio source"));
}

TEST_F(GameSceneTest, SavedSwitchesHoldFromTheStartAndTheSettingsTabChangesThem)
{
    SettingsStore::Current().SetInt(SaveKeys::MuteMusic, 1);
    LoadGame();
    float music = 1.0f;
    float sounds = 1.0f;
    AudioMixer::Music().GetFloat("Volume", music);
    AudioMixer::Sounds().GetFloat("Volume", sounds);
    EXPECT_FLOAT_EQ(music, -80.0f) << "the music stays silent before the settings are opened";
    EXPECT_FLOAT_EQ(sounds, 0.0f);

    // The child opens the settings tab and switches the music back on.
    GameObject* tab = Object::FindObjectOfType<MainPanel>()->gameObject()->Find("Tab Bar/Tab Settings");
    ASSERT_NE(tab, nullptr);
    Tap(UiTest::PointInRect(tab->transform(), {0.5f, 0.5f}));
    const SettingsPanel* settings = Object::FindObjectOfType<SettingsPanel>();
    ASSERT_NE(settings, nullptr) << "the settings screen shows";
    EXPECT_FALSE(settings->musicToggle->isOn());
    Tap(UiTest::PointInRect(settings->musicToggle->transform(), {0.5f, 0.5f}));
    EXPECT_EQ(SettingsStore::Current().GetInt(SaveKeys::MuteMusic, -1), 0);
    AudioMixer::Music().GetFloat("Volume", music);
    EXPECT_FLOAT_EQ(music, 0.0f);
}

TEST_F(GameSceneTest, TheStartLessonOpensAtOnce)
{
    SetGameSceneStartLesson("add-within-10");
    LoadGame();
    ASSERT_TRUE(ExamScreen()->activeSelf());
    EXPECT_EQ(exams->LessonInfo.get(), Lesson("add-within-10"));

    SetGameSceneStartLesson("no-such-lesson");
    LoadGame();
    EXPECT_FALSE(ExamScreen()->activeSelf());
    EXPECT_TRUE(log.Contains("no lesson \"no-such-lesson\""));
}

TEST_F(GameSceneTest, AWholeLessonExamWrittenDigitByDigit)
{
    SetGameSceneStartLesson("add-within-10");
    LoadGame();
    LessonInfo* lesson = Lesson("add-within-10");
    ASSERT_NE(lesson, nullptr);
    const int count = lesson->ExamInfo()->questionsCount;
    const std::string examName = lesson->ExamInfo()->name;
    const int starsBefore = SettingsStore::Current().GetInt("TotalStars", 0);

    for (int question = 0; question < count; ++question)
    {
        SCOPED_TRACE("question " + std::to_string(question));
        ASSERT_EQ(exams->currentTask(), question);
        const std::string answer = std::to_string(AnswerOfQuestionLine());
        for (std::size_t i = 0; i < answer.size(); ++i)
        {
            WriteDigit(*this, *digits, exams->numbers().at(i)->transform(), answer[i] - '0');
            StepSeconds(kJudgingSeconds);
        }
        EXPECT_EQ(exams->currentTask(), question + 1) << "answer " << answer << " judged correct";
        // The row flies into the notebook and the fields are wiped before the next answer.
        StepSeconds(1.0f);
        EXPECT_NEAR(exams->progressBar->fillAmount, static_cast<float>(question + 1) / count, 1e-5f);
    }
    ASSERT_TRUE(exams->ExamCompleted());
    EXPECT_EQ(SettingsStore::Current().GetInt("Stars:" + examName, 0), 3);
    EXPECT_EQ(SettingsStore::Current().GetInt("TotalStars", 0), starsBefore + 3);
    EXPECT_NE(lesson->ExamInfo()->name, examName) << "the lesson moved on to its next exam";

    auto* completed = Object::FindObjectOfType<PanelCompleted>(true);
    ASSERT_NE(completed, nullptr);
    StepSeconds(0.5f);
    EXPECT_TRUE(completed->gameObject()->activeInHierarchy());
    StepSeconds(4.0f); // points and stars fly in, then the continue button shows
    ASSERT_TRUE(completed->continueButton->activeInHierarchy());
    Tap(UiTest::PointInRect(completed->continueButton->transform(), {0.5f, 0.5f}));
    StepFrames(2);
    EXPECT_FALSE(ExamScreen()->activeSelf());
    EXPECT_FALSE(completed->gameObject()->activeInHierarchy());
    // Back on the main screen, the lesson's button and its section count the finished exam.
    auto* panel = dynamic_cast<LessonPanel*>(lesson);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetComponentInParent<MainPanel>(true)->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(panel->progressBar->fillAmount, 1.0f / static_cast<float>(lesson->exams.size()));
    const auto* section = panel->GetComponentInParent<LessonInfoProgressBarGroup>(true);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->progressText->text.rfind("1/", 0), 0u) << section->progressText->text;
}

#ifdef INKFISH_EXECUTABLE
TEST(GameExecutable, LessonFlags)
{
    const std::string exe = INKFISH_EXECUTABLE;
    FILE* list = popen((exe + " --list-lessons 2>/dev/null").c_str(), "r");
    ASSERT_NE(list, nullptr);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, list))
        text += buffer;
    EXPECT_EQ(pclose(list), 0);
    EXPECT_NE(text.find("add-within-10\tAddition\t"), std::string::npos) << text;

    FILE* unknown = popen((exe + " --headless --lesson no-such-lesson 2>&1").c_str(), "r");
    ASSERT_NE(unknown, nullptr);
    std::string message;
    while (std::fgets(buffer, sizeof buffer, unknown))
        message += buffer;
    const int status = pclose(unknown);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(message, "inkfish: unknown lesson \"no-such-lesson\" (see --list-lessons)\n");
}
#endif

// Two popups at once, the gift over the other apps' dialog: the robot child answers the one
// on top first (its tap on the covered dialog would land on the gift), then the dialog.
TEST_F(GameSceneTest, TheRobotAnswersTheGiftOverTheOtherAppsDialogFirst)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("inkfish-popups-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    DataFolder::SetOverride(folder / "data");
    struct Restore
    {
        GameSceneTest& test;
        std::filesystem::path folder;
        ~Restore()
        {
            test.Shutdown();
            DataFolder::SetOverride({});
            std::filesystem::remove_all(folder);
        }
    } restore{*this, folder};
    // The robot needs a sample of every digit, though it writes none here.
    {
        std::ofstream unipen(folder / "digits.unipen");
        for (int d = 0; d < 10; ++d)
            unipen << ".SEGMENT CHARACTER " << d << " ? \"" << d << "\"\n.PEN_DOWN\n10 10\n20 40\n.PEN_UP\n";
    }
    std::string error;
    std::optional<Autoplay> robot = Autoplay::Load(folder / "digits.unipen", AutoplayOptions{}, error);
    ASSERT_TRUE(robot) << error;

    Load([](Scene& s) {
        BuildGameScene(s);
        HyperCasual::CreateServicesObject(s);
    }, "game");
    StepFrames(2);
    PanelGift* gift = Object::FindObjectOfType<PanelGift>(true);
    ASSERT_NE(gift, nullptr);
    HyperCasual::CrossPromoDialog* dialog = HyperCasual::CrossPromoDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    // The dialog opened while the gift is up: the gift, built later, is drawn over it.
    gift->AddDailyGoalGift();
    gift->Show(false);
    ASSERT_TRUE(dialog->Show()) << "the built-in promotion is not available";

    double now = 0.0;
    const auto runUntil = [&](const std::function<bool()>& done, double seconds) {
        for (const double end = now + seconds; now < end && !done(); now += HeadlessScene::kDefaultStepSeconds)
        {
            robot->Feed(now, PointerQueue::Main());
            StepFrames(1);
        }
        return done();
    };
    EXPECT_TRUE(runUntil([&] { return log.Contains("autoplay gift collected"); }, 15.0)) << "stuck under the gift";
    EXPECT_TRUE(runUntil([&] { return !dialog->bg_cover->activeInHierarchy(); }, 10.0)) << "the dialog stays";
    EXPECT_TRUE(runUntil([&] { return log.Contains("autoplay gate passed=0"); }, 5.0))
        << "the dialog's tap did not reach the gate";
}
