/*
 * Gives listeners a default verdict routine that ignores its arguments and ends after one frame.
 */
#include "exams/NumberDrawnListener.h"

Routine NumberDrawnListener::OnDrawn(RecognizeNumber* recognizeNumber, RecognitionType recognitionType, int number,
    float waitTime)
{
    (void)recognizeNumber;
    (void)recognitionType;
    (void)number;
    (void)waitTime;
    co_await WaitForFrame();
}
