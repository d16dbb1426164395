#pragma once
/// The verdict of one cast of a number field.

enum class RecognitionType : int
{
    /// The best template is a number template but its cost is above the threshold.
    MatchNotFound = 0,
    /// The cast produced no match, or the matched template is not a number template.
    MatchNumberNotDefined = 1,
    /// The best template is a number template and its cost is at most the threshold.
    MatchFound = 2,
};

/// "MatchNotFound", "MatchNumberNotDefined" or "MatchFound".
const char* RecognitionTypeName(RecognitionType type);
