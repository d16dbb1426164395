#pragma once
/// Where content sits inside a rectangle: text in a label, children in a
/// layout group. Rows from the top (Upper) to the bottom (Lower).

#include "platform/engine/Vector2.h"

enum class TextAnchor
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

/// The anchor as fractions measured from the top-left: x 0 (left) to 1
/// (right), y 0 (top) to 1 (bottom).
constexpr Vector2 AnchorFractionFromTopLeft(TextAnchor anchor)
{
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}
