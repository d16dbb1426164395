#pragma once
/// The names of the shipped sounds, music and voice lines in the content
/// folder (for SoundClips::Load and the AddTo builders). content/README.md
/// says what each one is; content/voice/lines.txt holds the spoken words.

#include <array>
#include <string>
#include <string_view>

namespace GameSounds
{
inline constexpr std::string_view kPop = "sounds/pop";
inline constexpr std::string_view kButtonTap = "sounds/button-tap";
/// A right answer.
inline constexpr std::string_view kDing = "sounds/ding";
/// A wrong answer: a soft, kind "try again" tone.
inline constexpr std::string_view kWrong = "sounds/wrong";
inline constexpr std::string_view kWhoosh = "sounds/whoosh";
/// A star sparkles (lands on its counter, is earned).
inline constexpr std::string_view kStar = "sounds/star";
/// The lesson is complete.
inline constexpr std::string_view kFanfare = "sounds/fanfare";
/// The progress bar fills: tone k after question k + 1, rising step by step.
inline constexpr std::array<std::string_view, 10> kProgress = {
    "sounds/progress-01", "sounds/progress-02", "sounds/progress-03", "sounds/progress-04", "sounds/progress-05",
    "sounds/progress-06", "sounds/progress-07", "sounds/progress-08", "sounds/progress-09", "sounds/progress-10"};

/// The background music, calm loops.
inline constexpr std::array<std::string_view, 2> kMusic = {"music/sea-lullaby", "music/bubbles"};

/// Said with the correct-answer popup.
inline constexpr std::array<std::string_view, 5> kPraise = {
    "voice/great-job", "voice/well-done", "voice/super", "voice/you-got-it", "voice/amazing"};
/// Said with the wrong-answer popup.
inline constexpr std::array<std::string_view, 3> kEncouragement = {
    "voice/try-again", "voice/almost", "voice/try-once-more"};
/// Said by the lesson-completed screen.
inline constexpr std::string_view kLessonComplete = "voice/lesson-complete";
inline constexpr std::string_view kYouEarnedStars = "voice/you-earned-stars";

/// The highest number with a spoken line.
inline constexpr int kLargestSpokenNumber = 20;
/// The spoken line of `number` ("voice/number-7"); empty outside 0..20.
inline std::string VoiceNumber(int number)
{
    if (number < 0 || number > kLargestSpokenNumber)
        return {};
    return "voice/number-" + std::to_string(number);
}
} // namespace GameSounds
