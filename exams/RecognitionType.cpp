#include "exams/RecognitionType.h"

const char* RecognitionTypeName(RecognitionType type)
{
    switch (type)
    {
    case RecognitionType::MatchNotFound:
        return "MatchNotFound";
    case RecognitionType::MatchNumberNotDefined:
        return "MatchNumberNotDefined";
    case RecognitionType::MatchFound:
        return "MatchFound";
    }
    return "MatchNumberNotDefined";
}
