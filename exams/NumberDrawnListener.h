#pragma once
/// NumberDrawnListener: the receiver of the verdicts of number fields (the exam driver).

#include "exams/RecognitionType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class RecognizeNumber;

class NumberDrawnListener : public Component
{
public:
    /// The routine that handles one verdict. The field starts it on itself (so it ends with
    /// the field) and stops it when a newer verdict arrives first; `waitTime` is the delay in
    /// seconds the listener should wait before acting. The base waits one frame and does nothing.
    virtual Routine OnDrawn(RecognizeNumber* recognizeNumber, RecognitionType recognitionType, int number,
        float waitTime);

protected:
    NumberDrawnListener() = default;
    NumberDrawnListener(const NumberDrawnListener& other) = default;
};
