/*
 * Pins down the keys under which progress is stored, because a key whose text changes no longer
 * finds the value saved under the old one. Composed keys are compared with literal strings, fixed
 * keys are checked against each other for duplicates, and a fresh in-memory store shows that
 * missing values fall back to the caller's default.
 */
#include "progress/SaveKeys.h"

#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <set>

TEST(SaveKeys, ComposedKeysHaveTheirExactText)
{
    // The patterns differ: some put a prefix before the name with a colon or an underscore, item
    // keys append a suffix with no separator, and a brush's key is its bare name. An empty name
    // leaves just the prefix.
    const std::pair<std::string, const char*> rows[] = {
        {SaveKeys::Stars("Addition1"), "Stars:Addition1"},
        {SaveKeys::Progress("Addition1"), "Progress:Addition1"},
        {SaveKeys::DecoPurchased("Starfish"), "DecoPurchased_Starfish"},
        {SaveKeys::DecoSelected("Starfish"), "DecoSelected_Starfish"},
        {SaveKeys::ItemX("Fish1"), "Fish1X"},
        {SaveKeys::ItemY("Fish1"), "Fish1Y"},
        {SaveKeys::ItemMoved("Fish1"), "Fish1Moved"},
        {SaveKeys::ItemGravityActive("Fish1"), "Fish1gravityActive"},
        {SaveKeys::HighestUnlockedIn("shapes"), "highest_unlocked_shapes"},
        {SaveKeys::BrushUnlocked("RainbowBrush"), "RainbowBrush"},
        {SaveKeys::Stars(""), "Stars:"},
    };
    for (const auto& [key, expected] : rows)
    {
        SCOPED_TRACE(expected);
        EXPECT_EQ(key, expected);
    }
}

TEST(SaveKeys, FixedKeysAreDistinct)
{
    const std::string_view keys[] = {
        SaveKeys::TotalStars, SaveKeys::GaveStars, SaveKeys::LastPlayedExam, SaveKeys::GoalDate,
        SaveKeys::LastGoal, SaveKeys::DailyGoalGifts, SaveKeys::StarGifts,
        SaveKeys::AvailableStarGifts, SaveKeys::GiftsOpened, SaveKeys::GiftDate,
        SaveKeys::FirstGift, SaveKeys::BrushIndex, SaveKeys::FirstFish, SaveKeys::MuteSounds,
        SaveKeys::MuteMusic, SaveKeys::Age, SaveKeys::AgeSet, SaveKeys::TutorialDone,
        SaveKeys::SkipBanner, SaveKeys::PrivacyAccepted, SaveKeys::HighestUnlocked,
        SaveKeys::AbSeed, SaveKeys::CrossPromoUrl,
    };
    // insert reports false in `second` when the key is already present, so the trace names the
    // repeated one. The list above is kept by hand: a new fixed key is checked only once it is
    // added there.
    std::set<std::string_view> seen;
    for (std::string_view key : keys)
    {
        SCOPED_TRACE(std::string(key));
        EXPECT_FALSE(key.empty());
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key";
    }
    EXPECT_EQ(SaveKeys::PrivacyAccepted, "hypercasual_privacyaccepted");
    EXPECT_EQ(SaveKeys::HighestUnlocked, "highest_unlocked");
}

// A fresh installation reads as a new player; the composed keys of two
// scene items or two exams never share a stored value.
TEST(SaveKeys, FreshStoreReadsTheDefaultsAndComposedKeysStayApart)
{
    // Used directly and not installed as the current store, so this test leaves no shared state
    // behind.
    std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
    EXPECT_EQ(store->GetInt(SaveKeys::LastGoal, SaveDefaults::LastGoal), 4);
    EXPECT_EQ(store->GetInt(SaveKeys::Age, SaveDefaults::Age), 4);
    EXPECT_EQ(store->GetInt(SaveKeys::HighestUnlockedIn("shapes"), SaveDefaults::HighestUnlocked), 1);

    store->SetFloat(SaveKeys::ItemX("Fish1"), 2.5f);
    store->SetInt(SaveKeys::ItemMoved("Fish1"), 1);
    store->SetInt(SaveKeys::Stars("Addition1"), 3);
    EXPECT_EQ(store->GetFloat(SaveKeys::ItemX("Fish1"), 0.0f), 2.5f);
    EXPECT_EQ(store->GetFloat(SaveKeys::ItemY("Fish1"), 0.0f), 0.0f) << "a missing axis reads 0.0";
    // "Fish1" is the beginning of "Fish10", the pair most likely to get mixed up; the keys
    // "Fish1X" and "Fish10X" still differ.
    EXPECT_EQ(store->GetFloat(SaveKeys::ItemX("Fish10"), 0.0f), 0.0f);
    EXPECT_EQ(store->GetInt(SaveKeys::Stars("Addition10"), 0), 0);
    EXPECT_EQ(store->GetFloat(SaveKeys::Progress("Addition1"), 0.0f), 0.0f);
}
