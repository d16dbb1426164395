/*
 * Plays through the aquarium and gift screens as a player would and checks both what is shown and
 * what reaches the settings store. The fixture swaps in an in-memory store and the real content
 * folder, and Build then wires a tab bar, the pets screen and the gift popup together. A test puts
 * saved values in the store before Build to imitate an earlier session, or after it to change the
 * balance under an open screen. Taps go through objects found by name, so those names are part of
 * what the tests rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "exams/internal/ShapeTextures.h"
#include "menus/FooterMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "platform/storage/SettingsStore.h"
#include "exams/ExamInfo.h"
#include "progress/DailyGoalTracker.h"
#include "progress/DecoSceneItem.h"
#include "progress/DecoUIItem.h"
#include "progress/GiftScreen.h"
#include "progress/LessonInfo.h"
#include "progress/PanelCompleted.h"
#include "progress/PanelCompletedBuilder.h"
#include "progress/PanelGift.h"
#include "progress/PanelPets.h"
#include "progress/PetsScreen.h"
#include "progress/SaveKeys.h"
#include "services/GameInterface.h"
#include "services/ServiceInterfaces.h"
#include "tests/support/UiTestHelpers.h"

namespace
{
/// Stand-in for the ad component: records the rewarded requests; the test finishes them.
class RecordingAds : public ComponentOf<RecordingAds>, public HyperCasual::AdService
{
public:
    // Set by the test before a tap to choose whether the gift button finds a video.
    bool videoAvailable = true;
    std::vector<std::string> rewardedPlaces;
    // Holds the latest request's callback. The test calls it with true for a video watched to the
    // end or false for a skipped one, which keeps the moment of the answer in its hands.
    HyperCasual::RewardedAdFinishedCallback pendingVideo;

    void FirstSceneLoaded() override {}
    bool ShowInterstitial(const std::string&) override { return false; }
    void ShowRewardedAd(const std::string& sPlace, HyperCasual::RewardedAdFinishedCallback cbFunction) override
    {
        rewardedPlaces.push_back(sPlace);
        pendingVideo = std::move(cbFunction);
    }
    bool IsRewardedVideoAvailable() override { return videoAvailable; }
    void ShowBanner() override {}
    void HideBanner() override {}
    bool IsBannerVisible() override { return false; }
};

/// The real pets screen (shipped decoration list) on tab 4 of a five-tab bar, and the real
/// gift popup with its button; optionally the game interface with a recording ad component.
class AquariumGiftsTest : public UiSceneTest
{
protected:
    void SetUp() override
    {
        // Install hands back the store that was in place; it is kept so that TearDown can restore
        // it.
        _previousStore = SettingsStore::Install(SettingsStore::InMemory());
        Resources::SetContentFolder(std::filesystem::path(INKFISH_SOURCE_DIR) / "content");
    }
    void TearDown() override
    {
        // The scene goes first, while the in-memory store and the content folder are still
        // installed, so that components being destroyed cannot touch the restored store.
        Shutdown();
        Resources::SetContentFolder({});
        SettingsStore::Install(std::move(_previousStore));
    }

    SettingsStore& store() { return SettingsStore::Current(); }

    // Call it after storing the values the screens should load. It sets footer, pets and gift,
    // which the lookups below dereference, and sets ads only when withAds is true.
    void Build(bool withAds = false)
    {
        Load([this, withAds](Scene& scene) {
            if (withAds)
            {
                GameObject* services = scene.CreateGameObject("Services");
                services->AddComponent<HyperCasual::GameInterface>();
                ads = services->AddComponent<RecordingAds>();
            }
            auto* shapes = scene.CreateGameObject("Shapes")->AddComponent<ShapeTextures>();
            GameObject* canvas = UiTest::CreateCanvas(scene);
            GameObject* footerObject = canvas->CreateChild("Footer");
            footer = footerObject->AddComponent<FooterMenu>();
            // Each tab owns one page, listed in toEnable. Only the page at kPetsTab gets content,
            // and the footer must exist by then because the pets screen is built with it.
            for (int i = 0; i < 5; ++i)
            {
                GameObject* page = canvas->CreateChild("Page " + std::to_string(i));
                page->transform().StretchToParent();
                FooterCategory category;
                category.index = i;
                category.toEnable.emplace_back(page);
                footer->footerCategories.push_back(category);
                if (i == FooterMenu::kPetsTab)
                    pets = PetsScreen::Build(page, *shapes, footer, DecorationList::Load());
            }
            gift = GiftScreen::Build(canvas, *shapes, canvas, {1.0f, 1.0f}, {-330.0f, -150.0f}, footer);
            // Links the popup to the aquarium, so that a gift can be one of its decorations and
            // not just a star.
            gift->panelPets = pets;
        });
        StepFrames(2);
    }

    // Selects fromTab first, because the aquarium's back button returns to the tab that was
    // selected before it.
    void OpenPets(int fromTab = 0)
    {
        footer->ToggleCategory(fromTab);
        StepFrames(1);
        footer->ToggleCategory(FooterMenu::kPetsTab);
        StepFrames(1);
    }

    // Depth-first search that includes root itself and does not skip inactive objects, so hidden
    // cards and scene items are found too. The first match wins; null means that no object has the
    // name.
    static GameObject* FindIn(GameObject* root, const std::string& name)
    {
        if (root->name == name)
            return root;
        for (GameObject* child : root->children())
            if (GameObject* found = FindIn(child, name))
                return found;
        return nullptr;
    }
    // The aquarium is searched before the popup, so a name present in both gives the aquarium's
    // object.
    GameObject* Find(const std::string& name) const
    {
        GameObject* found = FindIn(pets->gameObject(), name);
        return found ? found : FindIn(gift->gameObject(), name);
    }
    // The card in the list, as opposed to SceneItem, which is the same decoration standing in the
    // tank. Both dereference the result, so the picture must be in the shipped list.
    DecoUIItem& Deco(const std::string& picture) { return *Find("Deco " + picture)->GetComponent<DecoUIItem>(); }
    GameObject& SceneItem(const std::string& picture) { return *Find("Scene " + picture); }
    void TapObject(GameObject& object) { Tap(UiTest::PointInRect(object.transform(), {0.5f, 0.5f})); }
    // Aims at the card's Face child, whose centre can differ from the centre of the whole card.
    // The card's category has to be open for the tap to reach it.
    void TapDeco(const std::string& picture) { TapObject(*Find("Deco " + picture)->Find("Face")); }
    void TapCollect() { TapObject(*Find("Gift Collect")); }
    // Checks activeInHierarchy, so an object that is active itself but sits under a hidden parent
    // counts as not shown. An empty reference counts as not shown too.
    bool Shown(const Ref<GameObject>& object) const { return object && object->activeInHierarchy(); }
    bool ShownImage(const Ref<Image>& image) const { return image && image->gameObject()->activeInHierarchy(); }

    RecordingAds* ads = nullptr;
    FooterMenu* footer = nullptr;
    PanelPets* pets = nullptr;
    PanelGift* gift = nullptr;

private:
    std::unique_ptr<SettingsStore> _previousStore;
};

// ---- gifts ----------------------------------------------------------------------------------

TEST_F(AquariumGiftsTest, BadgeCountsWaitingGiftsAndAnEmptyButtonOffersAVideo)
{
    Build();
    EXPECT_FALSE(Shown(gift->newGiftPin));
    EXPECT_TRUE(ShownImage(gift->giftImages[0])) << "an empty gift button carries a video icon";
    gift->AddDailyGoalGift();
    EXPECT_TRUE(Shown(gift->newGiftPin));
    EXPECT_EQ(gift->giftCount->text, "1");
    EXPECT_FALSE(ShownImage(gift->giftImages[0]));

    TapObject(*gift->giftButton->gameObject());
    ASSERT_TRUE(Shown(gift->content));
    EXPECT_EQ(gift->collectLabel->text, "Open");
    // The same button has two jobs: the first tap opens the gift and turns the label from Open to
    // Collect, and the next one closes the popup.
    TapCollect();
    EXPECT_EQ(store().GetInt(SaveKeys::GiftsOpened, 0), 1);
    EXPECT_FALSE(Shown(gift->newGiftPin));
    EXPECT_TRUE(ShownImage(gift->giftImages[0]));
    EXPECT_EQ(gift->collectLabel->text, "Collect");
}

TEST_F(AquariumGiftsTest, DecorationGiftsComeInTheirOrderAndOpenTheAquarium)
{
    Build();
    gift->AddDailyGoalGift();
    // Opened directly instead of through the gift button, since only the choice of gift matters
    // here.
    gift->Show(false);
    ASSERT_NE(gift->CurrentGift(), nullptr);
    EXPECT_EQ(gift->CurrentGift()->pictureName, "tulip") << "the first predefined gift";
    TapCollect();
    // Granted with the opening, in the batch that counts the gift opened.
    EXPECT_EQ(store().GetInt("DecoPurchased_tulip", 0), 1);
    EXPECT_EQ(store().GetInt("DecoSelected_tulip", 0), 1);
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars, 0), 0);
    // The second tap only closes and leads on; the decoration was already saved as bought and
    // selected by the first, so leaving the popup early would not lose it.
    TapCollect();
    EXPECT_FALSE(Shown(gift->content));
    EXPECT_EQ(footer->SelectedCategoryIndex(), FooterMenu::kPetsTab);
    StepFrames(1);
    EXPECT_TRUE(SceneItem("tulip").activeInHierarchy());

    gift->AddDailyGoalGift();
    gift->Show(false);
    // The tulip is now owned, so the choice moves on to the next predefined gift.
    EXPECT_EQ(gift->CurrentGift()->pictureName, "spiral-shell");
}

TEST_F(AquariumGiftsTest, StarGiftAddsOneStarAndTheRainStopsWithThePopup)
{
    Build();
    gift->AddStarGift();
    gift->Show(true);
    EXPECT_EQ(gift->CurrentGift(), nullptr) << "a waiting star gift is a star even with decorations left";
    EXPECT_EQ(gift->youGotGiftText->text, "You got a Gift!");
    TapCollect();
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(store().GetInt(SaveKeys::AvailableStarGifts, -1), 0);
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars, 0), 1);
    // The star is saved at the tap, but the text follows later: still the old one after 0.45 s,
    // the new one by 0.55 s.
    StepSeconds(0.45f);
    EXPECT_EQ(gift->youGotGiftText->text, "You got a Gift!");
    StepSeconds(0.1f);
    EXPECT_EQ(gift->youGotGiftText->text, "You got 1 Star!");
    StepSeconds(1.2f);
    ASSERT_FALSE(gift->Emojis().empty());
    // Copied before closing because the popup empties its own list. The references do not keep the
    // emojis alive, so each one turns false once its object is destroyed.
    std::vector<Ref<GameObject>> spawned = gift->Emojis();
    TapCollect();
    StepSeconds(2.0f);
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars, 0), 1) << "the closing tap adds nothing more";
    EXPECT_TRUE(gift->Emojis().empty());
    for (const Ref<GameObject>& emoji : spawned)
        EXPECT_FALSE(emoji) << "every emoji is destroyed";
}

TEST_F(AquariumGiftsTest, WithoutAGiftTheButtonOffersAVideoThatEarnsAStarGift)
{
    Build(true);
    ads->videoAvailable = false;
    TapObject(*gift->giftButton->gameObject());
    EXPECT_TRUE(Shown(gift->videoResultPanel));
    EXPECT_EQ(gift->videoPanelText->text, "No video available");
    EXPECT_FALSE(Shown(gift->content));
    gift->videoResultPanel->SetActive(false);

    ads->videoAvailable = true;
    TapObject(*gift->giftButton->gameObject());
    // The list holds exactly one place after two taps, which also proves that the tap without an
    // available video requested nothing.
    ASSERT_EQ(ads->rewardedPlaces, std::vector<std::string>{"Rewarded_Video_ID"});
    ads->pendingVideo(false);
    EXPECT_EQ(gift->videoPanelText->text, "Video skipped");
    EXPECT_EQ(store().GetInt(SaveKeys::StarGifts, 0), 0);

    TapObject(*gift->giftButton->gameObject());
    // Finishing the video stores a star gift and opens the popup on it at once, without another
    // tap.
    ads->pendingVideo(true);
    EXPECT_EQ(store().GetInt(SaveKeys::StarGifts, 0), 1);
    EXPECT_TRUE(Shown(gift->content));
    EXPECT_EQ(gift->giftIcon->sprite, gift->starsSprite);
}

// ---- aquarium -------------------------------------------------------------------------------

TEST_F(AquariumGiftsTest, BuyingWithExactlyThePriceShowsTheDecorationAtOnce)
{
    Build();
    // Read from the card, so the test still holds when the price in the shipped list changes.
    const int price = Deco("moai").priceInStars;
    store().SetInt(SaveKeys::TotalStars, price - 1);
    OpenPets();
    // The moai's category must be the open one before its card can be tapped.
    pets->OnCategoryPressed(1);
    StepFrames(1);
    TapDeco("moai");
    EXPECT_EQ(Deco("moai").notEnoghtStars->GetCurrentAnimatorStateInfo(0).name, DecoUIItem::kShakeState);
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars, 0), price - 1);
    EXPECT_FALSE(store().HasKey("DecoPurchased_moai"));

    // Written while the screen is open: the purchase succeeds only because the tap reads the
    // balance from the store again.
    store().SetInt(SaveKeys::TotalStars, price);
    TapDeco("moai");
    EXPECT_EQ(store().GetInt(SaveKeys::TotalStars, -1), 0);
    EXPECT_EQ(store().GetInt("DecoPurchased_moai", 0), 1);
    EXPECT_EQ(store().GetInt("DecoSelected_moai", 0), 1);
    EXPECT_EQ(pets->starsCount->text, "0");
    EXPECT_TRUE(SceneItem("moai").activeInHierarchy());
    EXPECT_TRUE(Shown(Deco("moai").checkmarkImage));

    TapDeco("moai"); // owned: a tap takes it out, another puts it back
    EXPECT_FALSE(SceneItem("moai").activeInHierarchy());
    EXPECT_EQ(store().GetInt("DecoSelected_moai", -1), 0);
}

TEST_F(AquariumGiftsTest, ToggleMembersReplaceEachOtherAndStayOnATap)
{
    // Owned before the screen is built, so the taps below select and never buy.
    for (const char* name : {"castle", "japanese-castle", "chair"})
        store().SetInt(std::string("DecoPurchased_") + name, 1);
    Build();
    OpenPets();
    pets->OnCategoryPressed(2);
    StepFrames(1);
    // The chair goes first, so it would be the one to vanish if choosing a castle cleared the
    // whole category.
    TapDeco("chair");
    TapDeco("castle");
    TapDeco("japanese-castle");
    EXPECT_TRUE(SceneItem("japanese-castle").activeInHierarchy());
    EXPECT_FALSE(SceneItem("castle").activeInHierarchy());
    EXPECT_EQ(store().GetInt("DecoSelected_castle", -1), 0);
    EXPECT_TRUE(SceneItem("chair").activeInHierarchy()) << "only the toggle group is replaced";
    // An owned decoration normally goes away on a second tap, as the moai does, but a member of a
    // toggle group stays, so the group keeps its choice.
    TapDeco("japanese-castle");
    EXPECT_TRUE(SceneItem("japanese-castle").activeInHierarchy());
    EXPECT_EQ(store().GetInt("DecoSelected_japanese-castle", 0), 1);
}

TEST_F(AquariumGiftsTest, PetsSwimBothWaysWithPausesAndDrawLowerItemsOnTop)
{
    store().SetInt("DecoPurchased_fish", 1);
    store().SetInt("DecoSelected_fish", 1);
    // The free seedling has its place already, so the fish is the first item placed.
    store().SetInt("Scene seedlingMoved", 1);
    store().SetFloat("Scene seedlingY", -545.0f);
    Build();
    OpenPets();
    GameObject& fish = SceneItem("fish");
    auto* item = fish.GetComponent<DecoSceneItem>();
    auto* graphic = fish.GetComponent<SkeletonGraphic>();
    EXPECT_FLOAT_EQ(fish.transform().anchoredPosition.y, 0.5f * (item->bottomBorder + item->topBorder))
        << "the first pet starts halfway up";
    // The first-fish mark is cleared once the place is given, so the halfway start applies to one
    // pet only. The default of 1 makes an unwritten key fail here.
    EXPECT_EQ(store().GetInt(SaveKeys::FirstFish, 1), 0);

    // Each flag latches once its case has been seen, so the loop needs no knowledge of when the
    // pet turns or rests, only enough frames for all of it to happen.
    bool sawLeft = false, sawRight = false, sawPause = false, sawMirrored = false, sawPlain = false;
    float minX = 1e9f, maxX = -1e9f;
    bool pausing = false;
    for (int frame = 0; frame < 60 * 30; ++frame)
    {
        StepFrames(1);
        // pausing still holds the previous frame's state, so the animation speed is checked from
        // the second still frame on and the frame in which a pause begins is left out.
        if (pausing && !item->IsMoving())
        {
            EXPECT_EQ(graphic->timeScale, 0.0f) << "a pausing pet stands still";
        }
        pausing = !item->IsMoving();
        const float x = fish.transform().anchoredPosition.x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        (item->IsMovingRight() ? sawRight : sawLeft) = true;
        sawPause = sawPause || pausing;
        (fish.transform().localScale.x < 0.0f ? sawMirrored : sawPlain) = true;
    }
    EXPECT_TRUE(sawLeft && sawRight && sawPause);
    EXPECT_TRUE(sawMirrored && sawPlain) << "a pet faces the way it swims";
    // A small overshoot of 10 units past a border is allowed at the turns.
    EXPECT_GE(minX, item->leftBorder - 10.0f);
    EXPECT_LE(maxX, item->rightBorder + 10.0f);

    // Depth: the lower of two items is drawn later.
    store().SetInt("DecoPurchased_rock", 1);
    // Selected by a direct call, as its category is not open. The rock rests on the sand while the
    // fish swims above it, so the rock needs the higher sibling index to be drawn in front.
    Deco("rock").OnItemSelected();
    StepFrames(1);
    EXPECT_GT(SceneItem("rock").GetSiblingIndex(), fish.GetSiblingIndex());
}

TEST_F(AquariumGiftsTest, DroppedPetFallsToTheSandAndSavesOnlyWhenItLands)
{
    store().SetInt("DecoPurchased_crab", 1);
    store().SetInt("DecoSelected_crab", 1);
    // Mid-tank, clear of every other item, so the finger lands on the crab.
    store().SetInt("Scene crabMoved", 1);
    store().SetFloat("Scene crabX", 0.0f);
    store().SetFloat("Scene crabY", 0.0f);
    Build();
    OpenPets();
    GameObject& crab = SceneItem("crab");
    auto* item = crab.GetComponent<DecoSceneItem>();
    const Vector2 start = UiTest::PointInRect(crab.transform(), {0.5f, 0.5f});
    // Dragged far up: held inside the band under the top border.
    Drag({start, start + Vector2{60.0f, 400.0f}, start + Vector2{80.0f, 900.0f}});
    const float dropped = crab.transform().anchoredPosition.y;
    EXPECT_LE(dropped, item->topBorder);
    // Requires a real height above the sand; without it the checks on the fall would have nothing
    // to observe.
    EXPECT_GT(dropped, item->bottomBorder + 100.0f);
    EXPECT_TRUE(item->gravityActive);
    // The falling state is stored at the drop, not at the landing, which is what lets a fall go on
    // after a restart.
    EXPECT_EQ(store().GetInt("Scene crabgravityActive", 0), 1);
    // The height saved at the drop. It must stay unchanged during the fall, although the crab
    // itself moves every frame.
    const float savedY = store().GetFloat("Scene crabY", 0.0f);

    StepFrames(5);
    EXPECT_LT(crab.transform().anchoredPosition.y, dropped);
    EXPECT_FLOAT_EQ(store().GetFloat("Scene crabY", 0.0f), savedY) << "saved only when it lands";
    StepSeconds(3.0f);
    EXPECT_FALSE(item->gravityActive);
    EXPECT_NEAR(crab.transform().anchoredPosition.y, item->bottomBorder, 0.05f);
    EXPECT_NEAR(store().GetFloat("Scene crabY", 0.0f), item->bottomBorder, 0.05f);
    EXPECT_EQ(store().GetInt("Scene crabgravityActive", -1), 0);
}

TEST_F(AquariumGiftsTest, FallInterruptedByARestartResumes)
{
    store().SetInt("DecoPurchased_crab", 1);
    store().SetInt("DecoSelected_crab", 1);
    store().SetInt("Scene crabMoved", 1);
    store().SetFloat("Scene crabX", 100.0f);
    store().SetFloat("Scene crabY", 200.0f);
    // Together with the place above, this is what a session that ended in mid-fall leaves behind.
    store().SetInt("Scene crabgravityActive", 1);
    Build();
    OpenPets();
    GameObject& crab = SceneItem("crab");
    // The crab keeps its saved x; only the height changes as the fall goes on.
    EXPECT_NEAR(crab.transform().anchoredPosition.x, 100.0f, 0.01f);
    StepSeconds(3.0f);
    EXPECT_NEAR(crab.transform().anchoredPosition.y, crab.GetComponent<DecoSceneItem>()->bottomBorder, 0.05f);
}

TEST_F(AquariumGiftsTest, BadSavedPlaceIsPlacedAsOnTheFirstDayWithOneWarning)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three ways to be unusable: not a number, too far to the side and too far down. NaN needs its
    // own case because every comparison with it is false, so a plain range check written as
    // "outside if less or greater" would let it through.
    for (const Vector2 saved : {Vector2{nan, 0.0f}, Vector2{5000.0f, 0.0f}, Vector2{0.0f, -9000.0f}})
    {
        SCOPED_TRACE(std::to_string(saved.x) + "," + std::to_string(saved.y));
        // All of the rock's keys are written again in every pass, because the pass before has
        // saved a valid place over the bad one.
        store().SetInt("DecoPurchased_rock", 1);
        store().SetInt("DecoSelected_rock", 1);
        store().SetInt("Scene rockMoved", 1);
        store().SetFloat("Scene rockX", saved.x);
        store().SetFloat("Scene rockY", saved.y);
        // Has to exist before Build, so that the warning given while the scene loads is counted. A
        // new one in every pass starts again from zero.
        LogCapture log;
        Build();
        OpenPets();
        GameObject& rock = SceneItem("rock");
        EXPECT_EQ(log.Count("WARNING: aquarium: the saved place of Scene rock"), 1);
        const Vector2 placed = rock.transform().anchoredPosition;
        EXPECT_TRUE(std::isfinite(placed.x));
        EXPECT_NEAR(placed.y, rock.GetComponent<DecoSceneItem>()->bottomBorder, 0.01f);
        EXPECT_NEAR(store().GetFloat("Scene rockY", 1.0f), placed.y, 0.01f) << "the fresh place is saved";
    }
}

TEST_F(AquariumGiftsTest, BackReturnsToTheTabShownBefore)
{
    Build();
    OpenPets(2);
    EXPECT_FALSE(footer->gameObject()->activeSelf()) << "the tab bar hides while the aquarium is open";
    TapObject(*pets->backButton->gameObject());
    EXPECT_EQ(footer->SelectedCategoryIndex(), 2);
    EXPECT_TRUE(footer->gameObject()->activeSelf());

    footer->ToggleCategory(FooterMenu::kPetsTab);
    StepFrames(1);
    // Shown again while the pets tab is the one selected: back leads to the lessons.
    pets->gameObject()->parent()->SetActive(false);
    footer->ToggleCategory(FooterMenu::kPetsTab);
    StepFrames(1);
    // The tab selected before is the pets tab itself this time. Going back to it would leave the
    // player in the aquarium, so the first tab is chosen instead.
    pets->OnBackButtonPressed();
    EXPECT_EQ(footer->SelectedCategoryIndex(), 0);
}

TEST_F(AquariumGiftsTest, GiftChoiceRunsOutToNone)
{
    Build();
    const std::vector<std::string> firsts = {"tulip", "spiral-shell", "tropical-fish"};
    for (const std::string& expected : firsts)
    {
        DecoUIItem* next = pets->GetAvailableGift();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->pictureName, expected);
        next->SetDecoPurchased();
    }
    // Buying each offer takes it out of the choice, so the loop walks through everything that can
    // be given and ends when null comes back.
    for (DecoUIItem* next = pets->GetAvailableGift(); next; next = pets->GetAvailableGift())
    {
        EXPECT_FALSE(next->unlockWithVideo);
        EXPECT_FALSE(next->IsItemPurchased());
        next->SetDecoPurchased();
    }
    // The reverse check: whatever is still not owned must be a video decoration, so the choice ran
    // out without skipping an ordinary one.
    for (const DecoUIItem* item : pets->DecoItems())
        EXPECT_TRUE(item->IsItemPurchased() || item->unlockWithVideo) << item->pictureName;
}

TEST_F(AquariumGiftsTest, FirstFinishedLessonOpensTheGiftOnceInsteadOfAnInterstitial)
{
    LessonInfo* lesson = nullptr;
    PanelCompleted* completed = nullptr;
    // Builds its own scene instead of calling Build: there is no aquarium and no tab bar, so pets
    // stays null and the popup gets a null footer.
    Load([&](Scene& scene) {
        scene.CreateGameObject("DailyGoal")->AddComponent<DailyGoalTracker>();
        lesson = scene.CreateGameObject("Lesson")->AddComponent<LessonInfo>();
        lesson->uniqueId = "test-lesson";
        auto exam = std::make_shared<ExamInfo>();
        exam->name = "test-exam";
        lesson->exams = {exam};
        auto* shapes = scene.CreateGameObject("Shapes")->AddComponent<ShapeTextures>();
        GameObject* canvas = UiTest::CreateCanvas(scene);
        completed = BuildPanelCompleted(canvas, canvas->CreateChild("ExamScreen"));
        gift = GiftScreen::Build(canvas, *shapes, canvas, {1.0f, 1.0f}, {-330.0f, -150.0f}, nullptr);
    });
    StepFrames(1);
    // The same lesson is finished twice. The gift is never collected, so the stored count must
    // stay at 1; a second grant would make it 2.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        lesson->OnExamStarted();
        for (int i = 0; i < 10; ++i)
            lesson->OnCorrectResult();
        completed->Show(false, lesson);
        // The continue button appears only some time after the panel opens, so the test waits
        // before it looks for the button.
        StepSeconds(6.0f);
        ASSERT_TRUE(completed->continueButton && completed->continueButton->activeInHierarchy());
        TapObject(*completed->continueButton);
        EXPECT_EQ(store().GetInt(SaveKeys::FirstGift, 0), 1);
        EXPECT_EQ(store().GetInt(SaveKeys::DailyGoalGifts, 0), 1) << "only the first lesson gives this gift";
        EXPECT_EQ(Shown(gift->content), run == 0);
        // Closes the popup without collecting, so the second run starts with it hidden and can
        // show that it stays so.
        gift->Hide();
    }
}

TEST(DecorationList, RepeatedPictureKeepsTheFirstWithOneWarning)
{
    LogCapture log;
    // The rock is listed three times, twice in A and once in B. The first, at price 5, is kept and
    // the other two give a warning each, so repeats are found across categories as well. The entry
    // without a picture is dropped, and B remains as an empty category.
    const DecorationList list = DecorationList::Parse(R"({"categories": [
        {"name": "A", "icon": "herb", "items": [{"picture": "rock", "price": 5}, {"picture": "rock", "price": 9}]},
        {"name": "B", "icon": "herb", "items": [{"picture": "rock"}, {"price": 3}]}]})",
        "deco.json");
    ASSERT_EQ(list.categories.size(), 2u);
    ASSERT_EQ(list.categories[0].items.size(), 1u);
    EXPECT_EQ(list.categories[0].items[0].price, 5);
    EXPECT_TRUE(list.categories[1].items.empty());
    EXPECT_EQ(log.Count("WARNING: deco.json: decoration \"rock\" is listed twice"), 2);
    EXPECT_EQ(log.Count("has no picture"), 1);
    // Broken JSON gives an empty list instead of an exception.
    EXPECT_TRUE(DecorationList::Parse("[", "bad.json").categories.empty());
}
} // namespace
