// The exam screen as drawn by the SDL software renderer at the default window and at a tall
// phone's aspect: the answer boxes, the question line, the notebook page and the top bar are
// on screen, apart, and look like themselves. The pictures are kept in the build folder.

#include "app/GameScene.h"
#include "app/GameScreens.h"

#include "exams/MathExams.h"
#include "exams/NotebookExamLayout.h"
#include "platform/device/FrameRenderer.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/sdl/SdlPng.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "progress/DecoUIItem.h"
#include "progress/PetsScreen.h"
#include "tests/support/SdlHeadlessScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
const std::filesystem::path kContent = std::filesystem::path(INKFISH_SOURCE_DIR) / "content";

struct WindowBox
{
    int x0, y0, x1, y1; // window pixels, y up, x1 and y1 excluded

    static WindowBox Of(const RectTransform& rect)
    {
        const auto corners = rect.GetWorldCorners();
        return {static_cast<int>(corners[0].x), static_cast<int>(corners[0].y), static_cast<int>(corners[2].x),
            static_cast<int>(corners[2].y)};
    }
    bool Inside(int width, int height) const { return x0 >= 0 && y0 >= 0 && x1 <= width && y1 <= height; }
    bool Overlaps(const WindowBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

/// Share of the pixels of `r` within `tolerance` of `color` on every channel.
float Share(const FrameImage& image, const WindowBox& r, Color32 color, int tolerance)
{
    int near = 0;
    int all = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
        {
            const Color32 p = image.At(x, y);
            near += std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance
                    && std::abs(p.b - color.b) <= tolerance
                ? 1
                : 0;
            ++all;
        }
    return all > 0 ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
}

class GameScenePictureTest : public ::testing::TestWithParam<std::pair<int, int>>
{
protected:
    void TearDown() override
    {
        sdl.Close();
        SetGameSceneStartLesson("");
        GameScreens::SetStartScreen("");
        Resources::SetContentFolder({});
        SettingsStore::Install(nullptr);
    }

    SdlHeadlessScene sdl;
};
} // namespace

TEST_P(GameScenePictureTest, TheExamScreenFitsTheWindow)
{
    const auto [width, height] = GetParam();
    std::string error;
    Resources::SetContentFolder(kContent);
    SettingsStore::Install(SettingsStore::InMemory());
    ASSERT_TRUE(sdl.Open(width, height, error)) << error;
    SetGameSceneStartLesson("add-within-20"); // two answer boxes
    sdl.scene().Load([](Scene& s) { BuildGameScene(s); }, "game");
    sdl.scene().StepSeconds(1.0f);

    const FrameImage image = sdl.device().ReadPixels();
    std::string saveError;
    SavePng(image, "exam-screen-" + std::to_string(width) + "x" + std::to_string(height) + ".png", saveError);

    auto* exams = Object::FindObjectOfType<MathExams>();
    ASSERT_NE(exams, nullptr);
    auto* notebook = dynamic_cast<NotebookExamLayout*>(exams->activeLayout());
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(exams->numbers().size(), 2u);

    // The question line: its words, not its whole (wide) rectangle.
    const Text& line = *notebook->questionText;
    WindowBox question = WindowBox::Of(line.transform());
    question.x1 = question.x0 + static_cast<int>(line.preferredWidth() * (question.x1 - question.x0)
                                                / line.transform().rect().width);
    EXPECT_TRUE(question.Inside(width, height));
    EXPECT_GT(Share(image, question, ToColor32(Color::FromBytes(28, 40, 86)), 40), 0.05f) << "the question is written";

    const WindowBox page = WindowBox::Of(*notebook->transform().gameObject()->Find("Page")->GetComponent<RectTransform>());
    EXPECT_TRUE(page.Inside(width, height));
    EXPECT_GT(Share(image, page, ToColor32(Color::FromBytes(255, 251, 240)), 12), 0.6f) << "paper";
    EXPECT_FALSE(page.Overlaps(question));

    for (const Ref<RecognizeNumber>& field : exams->numbers())
    {
        const WindowBox box = WindowBox::Of(field->transform());
        EXPECT_TRUE(box.Inside(width, height));
        EXPECT_FALSE(box.Overlaps(question));
        EXPECT_FALSE(box.Overlaps(page));
        // A child's fingertip: at least 400 reference units on a side.
        EXPECT_GE(static_cast<float>(box.x1 - box.x0), 399.0f * static_cast<float>(width) / 1536.0f);
        const WindowBox inner{box.x0 + 10, box.y0 + 10, box.x1 - 10, box.y1 - 10};
        EXPECT_GT(Share(image, inner, Color32{255, 255, 255, 255}, 8), 0.95f) << "an empty white box";
    }

    for (const char* name : {"Top Bar/Back Button", "Top Bar/Restart Button", "Top Bar/Skip Button"})
    {
        SCOPED_TRACE(name);
        const WindowBox button = WindowBox::Of(exams->rootPanel->Find(name)->transform());
        EXPECT_TRUE(button.Inside(width, height));
        EXPECT_FALSE(button.Overlaps(page));
    }
}

TEST_P(GameScenePictureTest, APlacedDecorationShowsInTheNextFrameOverTheCachedAquarium)
{
    const auto [width, height] = GetParam();
    std::string error;
    ASSERT_TRUE(sdl.Open(width, height, error)) << error;
    Resources::SetContentFolder(kContent);
    SettingsStore::Install(SettingsStore::InMemory());
    // Everything bought; everything but the tulip in the aquarium (of the castles, the first).
    bool castle = false;
    for (const DecorationCategory& category : DecorationList::Load().categories)
        for (const DecorationInfo& info : category.items)
        {
            SettingsStore::Current().SetInt(std::string(DecoUIItem::PREFIX_PURCHASED) + info.picture, 1);
            if (info.picture != "tulip" && !(info.toggle && std::exchange(castle, true)))
                SettingsStore::Current().SetInt(std::string(DecoUIItem::PREFIX_SELECTED) + info.picture, 1);
        }
    GameScreens::SetStartScreen("pets");
    sdl.scene().Load([](Scene& s) { BuildGameScene(s); }, "game");
    sdl.scene().StepSeconds(1.0f);
    ASSERT_GE(sdl.device().frameCacheRedraws(), 1) << "the still aquarium is not cached";

    // The frame just drawn, and the same frame drawn again without the cached picture.
    const auto differingPixels = [this](const FrameImage& cached) {
        sdl.device().SetFrameCacheEnabled(false);
        FrameRenderer::Render(sdl.device());
        const FrameImage plain = sdl.device().ReadPixels();
        sdl.device().SetFrameCacheEnabled(true);
        int count = 0;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x)
                count += cached.At(x, y) == plain.At(x, y) ? 0 : 1;
        return count;
    };
    GameObject* tulip = nullptr;
    GameObject* button = nullptr;
    for (DecoUIItem* deco : Object::FindObjectsOfType<DecoUIItem>())
        if (deco->pictureName == "tulip")
        {
            tulip = deco->itemOnScene.get();
            button = deco->button->gameObject();
        }
    ASSERT_TRUE(tulip && button);
    ASSERT_FALSE(tulip->activeSelf());
    const FrameImage before = sdl.device().ReadPixels();
    ASSERT_EQ(differingPixels(before), 0);

    // The child taps the tulip's button: the tulip stands on the sand in the next frame.
    const WindowBox face = WindowBox::Of(button->transform());
    for (const PointerEventType type : {PointerEventType::Down, PointerEventType::Up})
    {
        PointerEvent e;
        e.type = type;
        e.x = 0.5f * static_cast<float>(face.x0 + face.x1);
        e.y = 0.5f * static_cast<float>(face.y0 + face.y1);
        PointerQueue::Main().Push(e);
    }
    sdl.scene().StepFrames(1);
    ASSERT_TRUE(tulip->activeInHierarchy()) << "the tap did not place the tulip";
    const FrameImage placed = sdl.device().ReadPixels();
    EXPECT_EQ(differingPixels(placed), 0) << "the cached picture hides the change";
    const WindowBox spot = WindowBox::Of(tulip->transform());
    int changed = 0;
    for (int y = spot.y0; y < spot.y1; ++y)
        for (int x = spot.x0; x < spot.x1; ++x)
            changed += placed.At(x, y) == before.At(x, y) ? 0 : 1;
    // It pops up from small; other decorations may stand in front of it.
    EXPECT_GT(changed, (spot.x1 - spot.x0) * (spot.y1 - spot.y0) / 20) << "no tulip where it stands";
    // And while the pets swim on, frame after frame.
    for (int i = 0; i < 30; ++i)
    {
        sdl.scene().StepFrames(1);
        ASSERT_EQ(differingPixels(sdl.device().ReadPixels()), 0) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, GameScenePictureTest,
    ::testing::Values(std::make_pair(600, 800), std::make_pair(450, 975)),
    [](const auto& window) { return std::to_string(window.param.first) + "x" + std::to_string(window.param.second); });
