/*
 * Checks choosing, buying and saving brushes on the real screen, and how a drawing field picks up
 * the chosen one. Build creates the page hidden, as a tab would hold it, then activates it; a
 * separate field with its ink drawer stays inactive until a test needs it. The balance, each
 * bought brush and the selected index live in an in-memory settings store, which tests fill before
 * Build and read back after a tap. Two further tests feed the list parser damaged text without any
 * scene.
 */
#include "progress/BrushesScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "exams/internal/ShapeTextures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "progress/BrushList.h"
#include "progress/PanelBrush.h"
#include "progress/SaveKeys.h"
#include "recognition/components/SampleGlyphDrawer.h"
#include "recognition/components/StrokeGraphic.h"
#include "tests/support/UiTestHelpers.h"

namespace
{
/// The real brushes screen with the shipped brush list on a tab's page, shown as its tab shows it.
class BrushesTest : public UiSceneTest
{
protected:
    void SetUp() override
    {
        _previousStore = SettingsStore::Install(SettingsStore::InMemory());
        Resources::SetContentFolder(std::filesystem::path(INKFISH_SOURCE_DIR) / "content");
    }
    void TearDown() override
    {
        Shutdown();
        // This is static and outlives the scene, so it is cleared to keep a later test in the same
        // process from inheriting this one's brush.
        SampleGlyphDrawer::sceneBrush = nullptr;
        Resources::SetContentFolder({});
        SettingsStore::Install(std::move(_previousStore));
    }

    SettingsStore& store() { return SettingsStore::Current(); }

    /// Builds the screen and a drawing field's ink drawer beside it, then opens the screen.
    void Build()
    {
        Load([this](Scene& scene) {
            auto* shapes = scene.CreateGameObject("Shapes")->AddComponent<ShapeTextures>();
            GameObject* canvas = UiTest::CreateCanvas(scene);
            page = canvas->CreateChild("Brushes Page");
            page->transform().StretchToParent();
            built = BrushesScreen::Build(page, *shapes);
            field = canvas->CreateChild("Field");
            // Kept inactive because the drawer takes its brush when the field becomes active; each
            // test decides when that happens.
            field->SetActive(false);
            GameObject* ink = field->CreateChild("Ink");
            ink->transform().sizeDelta = {400.0f, 400.0f};
            ink->transform().anchoredPosition = {-2000.0f, 0.0f}; // out of the way of every tap
            graphic = ink->AddComponent<Scrivio::InkMatch::RepeatStrokeGraphic>();
            // Deliberately not white, so the change to white under a chosen brush can be seen.
            graphic->color = Color::FromBytes(24, 56, 140);
            drawer = field->AddComponent<SampleGlyphDrawer>();
            drawer->currentGlyphGraphic = graphic;
            drawer->defaultBrush.name = "Default";
        });
        StepFrames(1);
        // The page must come out of the build hidden; otherwise activating it below would change
        // nothing and the opening would go untested.
        EXPECT_FALSE(page->activeSelf()) << "shown before its tab was chosen";
        page->SetActive(true); // as its tab does
        StepFrames(1);
    }

    // The brush's own name follows the prefix, so Brush_Ink is found at "Content/Brush Brush_Ink".
    GameObject& Card(const std::string& name) { return *built.root->Find("Content/Brush " + name); }
    // Looks at the object's own flag and ignores its parents, which is enough for check marks and
    // locks that are switched one by one.
    bool Shown(const Ref<GameObject>& object) const { return object && object->activeSelf(); }
    void TapObject(GameObject& object) { Tap(UiTest::PointInRect(object.transform(), {0.5f, 0.5f})); }
    std::string ShakeState() const
    {
        return built.panel->notEnoghtStars->GetCurrentAnimatorStateInfo(0).name;
    }

    BrushesScreen::Built built;
    GameObject* page = nullptr;
    GameObject* field = nullptr;
    Scrivio::InkMatch::RepeatStrokeGraphic* graphic = nullptr;
    SampleGlyphDrawer* drawer = nullptr;

private:
    std::unique_ptr<SettingsStore> _previousStore;
};

TEST_F(BrushesTest, FreshInstallSelectsTheFirstBrushAndLocksTheOthers)
{
    Build();
    PanelBrush& panel = *built.panel;
    ASSERT_GE(panel.brushes.size(), 8u);
    ASSERT_TRUE(built.root->activeSelf());
    EXPECT_EQ(panel.GetActiveBrush()->name, panel.brushes[0].name);
    EXPECT_TRUE(panel.IsBrushUnlocked(panel.brushes[0])) << "the first brush is free without any key";
    EXPECT_FALSE(store().HasKey(panel.brushes[0].name));
    // checkMarks and lockedImages run parallel to brushes, so one index names the same brush in
    // all three.
    for (std::size_t i = 0; i < panel.brushes.size(); ++i)
    {
        SCOPED_TRACE(panel.brushes[i].name);
        EXPECT_EQ(Shown(panel.checkMarks[i]), i == 0);
        EXPECT_EQ(Shown(panel.lockedImages[i]), i != 0);
    }
}

TEST_F(BrushesTest, BuyingWithExactlyThePriceUnlocksSelectsAndSavesAtOnce)
{
    store().SetInt(SaveKeys::TotalStars, PanelBrush::kBrushPrice);
    Build();
    PanelBrush& panel = *built.panel;
    EXPECT_EQ(panel.starsText->text, "20");
    const std::string rainbow = "Brush_Rainbow";
    TapObject(Card(rainbow));

    // Both values are in the store the moment the screen shows the new balance.
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars, -1), 0);
    EXPECT_EQ(store().GetInt(rainbow, 0), 1);
    EXPECT_EQ(panel.starsText->text, "0");
    EXPECT_EQ(panel.GetActiveBrush()->name, rainbow);
    // Two kinds of keys are involved: ownership is saved under the brush's name, the selection as
    // a position in the list.
    const int index = store().GetInt(SaveKeys::BrushIndex, -1);
    ASSERT_EQ(panel.brushes[static_cast<std::size_t>(index)].name, rainbow);
    EXPECT_FALSE(Shown(panel.lockedImages[static_cast<std::size_t>(index)]));
    EXPECT_TRUE(Shown(panel.checkMarks[static_cast<std::size_t>(index)]));
    EXPECT_FALSE(Shown(panel.checkMarks[0]));

    // Choosing the free brush again costs nothing, and the bought one stays unlocked.
    TapObject(Card("Brush_Ink"));
    EXPECT_EQ(store().GetInt(SaveKeys::BrushIndex, -1), 0);
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars, -1), 0);
    // Works with a balance of 0, since an owned brush is selected without looking at the price.
    TapObject(Card(rainbow));
    EXPECT_EQ(panel.GetActiveBrush()->name, rainbow);
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars, -1), 0);
}

TEST_F(BrushesTest, TooFewStarsChangesNothingAndShakes)
{
    store().SetInt(SaveKeys::TotalStars, PanelBrush::kBrushPrice - 1);
    Build();
    // Makes sure the screen is not shaking already, so the state seen after the tap is the tap's
    // doing.
    EXPECT_NE(ShakeState(), PanelBrush::kShakeState);
    TapObject(Card("Brush_Glitter"));
    EXPECT_EQ(ShakeState(), PanelBrush::kShakeState);
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars, -1), PanelBrush::kBrushPrice - 1);
    EXPECT_FALSE(store().HasKey("Brush_Glitter"));
    EXPECT_EQ(store().GetInt(SaveKeys::BrushIndex, 0), 0);
    // The price is 20, so one star too few shows as 19, and the refused purchase leaves it so.
    EXPECT_EQ(built.panel->starsText->text, "19");
}

TEST_F(BrushesTest, DrawingFieldsTakeTheSelectedBrushWhenTheyBecomeActive)
{
    // Enough for both purchases below at 20 stars each.
    store().SetInt(SaveKeys::TotalStars, 100);
    Build();
    TapObject(Card("Brush_Neon"));
    field->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(graphic->material.name, "Brush_Neon");
    EXPECT_EQ(graphic->color, Color::white()) << "a brush carries its own colours";

    // A brush chosen later shows from the next activation of the field.
    field->SetActive(false);
    TapObject(Card("Brush_Crayon"));
    field->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(graphic->material.name, "Brush_Crayon");
}

TEST_F(BrushesTest, SavedIndexOutsideTheListReadsAsTheFirstBrush)
{
    // One value below the list and one beyond its end. Each is stored before Build, because the
    // check mark is judged as the screen first shows it.
    for (int saved : {-1, 999})
    {
        SCOPED_TRACE(saved);
        store().SetInt(SaveKeys::BrushIndex, saved);
        Build();
        EXPECT_EQ(built.panel->GetActiveBrush()->name, built.panel->brushes[0].name);
        EXPECT_TRUE(Shown(built.panel->checkMarks[0]));
    }
}

TEST(BrushList, RepeatsAndBrokenEntriesKeepTheFirstWithOneWarningEach)
{
    LogCapture log;
    // Of four entries two survive. The second A is dropped in favour of the first, and B, which
    // has no title, shows its name instead. The number in the last warning counts from zero, so
    // "brush 3" is the fourth entry.
    const auto brushes = BrushList::Parse(R"({"brushes": [
        {"name": "A", "title": "First", "picture": "ink/brushes/ink"},
        {"name": "B", "picture": "ink/brushes/coral"},
        {"name": "A", "title": "Second", "picture": "ink/brushes/leaf"},
        {"title": "No name", "picture": "ink/brushes/leaf"}]})",
        "test.json");
    ASSERT_EQ(brushes.size(), 2u);
    EXPECT_EQ(brushes[0].title, "First");
    EXPECT_EQ(brushes[1].title, "B");
    EXPECT_EQ(log.Count("WARNING: test.json: brush \"A\" is listed twice"), 1);
    EXPECT_EQ(log.Count("WARNING: test.json: brush 3 has no name"), 1);
}

TEST(BrushList, UnreadableListFallsBackToThePlainInk)
{
    // Broken JSON, a value of the wrong type and an empty list all end the same way: one error and
    // a single fallback brush. The result is therefore not empty, and a first brush exists for the
    // screen to fall back on.
    for (const char* text : {"{", R"({"brushes": 3})", R"({"brushes": []})"})
    {
        SCOPED_TRACE(text);
        LogCapture log;
        const auto brushes = BrushList::Parse(text, "bad.json");
        ASSERT_EQ(brushes.size(), 1u);
        EXPECT_EQ(brushes[0].name, BrushList::kFallbackName);
        EXPECT_EQ(log.Count("ERROR: "), 1);
    }
}
} // namespace
