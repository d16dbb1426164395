#pragma once
/// Every key the game keeps in the settings store, with its value kind and
/// meaning, and the fixed defaults its readers supply. Components read and
/// write the store directly with these names; keys are case-sensitive.
/// Brush keys are the bare brush material names and share this key space,
/// so content must not name a brush after any key below.

#include <string>
#include <string_view>

namespace SaveKeys
{
// ---- Fixed keys -------------------------------------------------------------

/// int, default 0: the child's star balance.
inline constexpr std::string_view TotalStars = "TotalStars";
/// int flag, default 0: 1 once the starting balance of 5 stars was granted.
inline constexpr std::string_view GaveStars = "GaveStars";
/// string, default "": unique id of the lesson started last.
inline constexpr std::string_view LastPlayedExam = "LastPlayedExam";
/// string (UTC calendar date "YYYY-MM-DD"), default "": the day the current daily goal
/// belongs to; a text that does not parse counts as a day long past.
inline constexpr std::string_view GoalDate = "GoalDate";
/// int, default the daily goal size: lessons still to play today.
inline constexpr std::string_view LastGoal = "LastGoal";
/// int, default 0: daily-goal gifts earned since installation.
inline constexpr std::string_view DailyGoalGifts = "DailyGoalGifts";
/// int, default 0: star gifts earned since installation.
inline constexpr std::string_view StarGifts = "StarGifts";
/// int, default 0: star gifts earned and not yet opened (a gift waits when above 0).
inline constexpr std::string_view AvailableStarGifts = "AvailableStarGifts";
/// int, default 0: gifts opened since installation.
inline constexpr std::string_view GiftsOpened = "GiftsOpened";
/// string (date text), default today's date text: start of the one-gift-per-day count; never written.
inline constexpr std::string_view GiftDate = "GiftDate";
/// int flag, default 0: 1 once the first gift was handed out.
inline constexpr std::string_view FirstGift = "FirstGift";
/// int, default 0: index of the selected brush in the brush list.
inline constexpr std::string_view BrushIndex = "BrushIndex";
/// int flag, default 1: 1 until the first draggable scene item was placed.
inline constexpr std::string_view FirstFish = "FirstFish";
/// int flag, default 0: 1 = sound effects off.
inline constexpr std::string_view MuteSounds = "MuteSounds";
/// int flag, default 0: 1 = music off.
inline constexpr std::string_view MuteMusic = "MuteMusic";
/// int, default 4: the child's age in years.
inline constexpr std::string_view Age = "Age";
/// int flag, default 0: 1 once an age was entered.
inline constexpr std::string_view AgeSet = "AgeSet";
/// int flag, default 0: 1 once the tutorial was finished.
inline constexpr std::string_view TutorialDone = "TutorialDone";
/// int, default 1: nonzero until the first exam screen was opened (that exam shows no banner).
inline constexpr std::string_view SkipBanner = "SkipBanner";
/// int flag, default 0: 1 once the privacy notice was accepted.
inline constexpr std::string_view PrivacyAccepted = "hypercasual_privacyaccepted";
/// int, default 1: highest unlocked level without a category.
inline constexpr std::string_view HighestUnlocked = "highest_unlocked";
/// int, default a fresh random integer from 1 to 9999: seed of the A/B test group (seed mod 2).
inline constexpr std::string_view AbSeed = "ab_seed";
/// string, default the built-in cross-promotion address: address of the cross-promotion version file.
inline constexpr std::string_view CrossPromoUrl = "crosspromo_url";

// ---- Prefixes and suffixes of composed keys ---------------------------------

inline constexpr std::string_view StarsPrefix = "Stars:";
inline constexpr std::string_view ProgressPrefix = "Progress:";
inline constexpr std::string_view DecoPurchasedPrefix = "DecoPurchased_";
inline constexpr std::string_view DecoSelectedPrefix = "DecoSelected_";
inline constexpr std::string_view HighestUnlockedPrefix = "highest_unlocked_";
inline constexpr std::string_view ItemXSuffix = "X";
inline constexpr std::string_view ItemYSuffix = "Y";
inline constexpr std::string_view ItemMovedSuffix = "Moved";
inline constexpr std::string_view ItemGravityActiveSuffix = "gravityActive";

namespace internal
{
inline std::string Join(std::string_view a, std::string_view b)
{
    std::string key;
    key.reserve(a.size() + b.size());
    key.append(a).append(b);
    return key;
}
} // namespace internal

// ---- Composed keys ----------------------------------------------------------

/// int, default 0: stars (1 to 3) of the exam's last completion; `examName` is the exam asset's name.
inline std::string Stars(std::string_view examName) { return internal::Join(StarsPrefix, examName); }
/// float, default 0.0: 1.0 once the exam was completed since the last new-day reset.
inline std::string Progress(std::string_view examName) { return internal::Join(ProgressPrefix, examName); }
/// int flag, default 0: 1 once the decoration shown with `pictureName` is owned.
inline std::string DecoPurchased(std::string_view pictureName) { return internal::Join(DecoPurchasedPrefix, pictureName); }
/// int flag, default 0: 1 while the decoration shown with `pictureName` is in the scene.
inline std::string DecoSelected(std::string_view pictureName) { return internal::Join(DecoSelectedPrefix, pictureName); }
/// float, default 0.0: saved world x of the placed scene item `objectName`.
inline std::string ItemX(std::string_view objectName) { return internal::Join(objectName, ItemXSuffix); }
/// float, default 0.0: saved world y of the placed scene item `objectName`.
inline std::string ItemY(std::string_view objectName) { return internal::Join(objectName, ItemYSuffix); }
/// int flag, default 0: 1 once the item's X and Y were saved.
inline std::string ItemMoved(std::string_view objectName) { return internal::Join(objectName, ItemMovedSuffix); }
/// int flag, default 0: 1 while a dropped item has not yet landed.
inline std::string ItemGravityActive(std::string_view objectName) { return internal::Join(objectName, ItemGravityActiveSuffix); }
/// int, default 1: highest unlocked level of `category`.
inline std::string HighestUnlockedIn(std::string_view category) { return internal::Join(HighestUnlockedPrefix, category); }
/// int flag, default 0: 1 once the brush is unlocked; the key is the bare material name.
inline std::string BrushUnlocked(std::string_view brushMaterialName) { return std::string(brushMaterialName); }
} // namespace SaveKeys

namespace SaveDefaults
{
/// The daily goal size: lessons per day, and the default of "LastGoal".
inline constexpr int DailyGoalSize = 4;
inline constexpr int LastGoal = DailyGoalSize;
/// "FirstFish": the first item placement is still to come.
inline constexpr int FirstFish = 1;
/// "Age" in years before one was entered.
inline constexpr int Age = 4;
/// "SkipBanner": the first exam screen shows no banner.
inline constexpr int SkipBanner = 1;
/// "highest_unlocked" and "highest_unlocked_" + category: level 1 is open.
inline constexpr int HighestUnlocked = 1;
/// "ab_seed" is drawn once from this inclusive range.
inline constexpr int AbSeedMin = 1;
inline constexpr int AbSeedMax = 9999;
/// The stars granted once by the tutorial (marked by "GaveStars").
inline constexpr int StartingStars = 5;
} // namespace SaveDefaults
