/*
 * Turns evaluation counts into a heat-map picture. A first pass over the ten digits decides which
 * rows and columns exist, the picture is sized from that, and titles, column labels and cells are
 * then painted in that order. Positions derive from the layout constants and the cell size, so the
 * grid shifts when a margin or the label scale changes. The picture is returned by value, and
 * writing it to disk is left to the caller.
 */
#include "tools/inkmatch/ConfusionImage.h"

#include <algorithm>
#include <string>

#include "tools/inkmatch/BitmapFont.h"

namespace InkMatchTool
{
namespace
{

constexpr int kMargin = 16;
constexpr int kLabelScale = 2;
constexpr int kCountScale = 1;
constexpr int kRowLabelWidth = 40;
// Two title lines of 14 pixels and three gaps of 8 make 52. The column labels need their own strip
// below this, which gridY adds.
constexpr int kTitleHeight = 2 * (kFontHeight * kLabelScale) + 3 * 8;

uint8_t Blend(uint8_t from, uint8_t to, double f)
{
    // The 0.5 rounds to the nearest value, as the cast alone would cut the fraction. Differences
    // are taken in int, so they may be negative: Blend(255, 40, 0.15) reaches 222.75 + 0.5 and
    // gives 223.
    return static_cast<uint8_t>(from + (to - from) * std::clamp(f, 0.0, 1.0) + 0.5);
}

} // namespace

RgbImage DrawConfusion(const EvalStats& stats)
{
    const auto& confusion = stats.Confusion();
    bool anyOther = false;
    std::vector<int> rows;
    for (int d = 0; d < 10; ++d)
    {
        anyOther = anyOther || confusion[static_cast<size_t>(d)][kColumnOther] > 0;
        if (stats.PerDigit()[static_cast<size_t>(d)].samples > 0)
            rows.push_back(d);
    }
    // Dropping the highest column is right only while OTHER is the last one, as it is in tail.
    const int columns = anyOther ? kConfusionColumns : kConfusionColumns - 1;
    const int gridX = kMargin + kRowLabelWidth;
    const int gridY = kMargin + kTitleHeight + kFontHeight * kLabelScale + 8;
    const int width = gridX + columns * kConfusionCellPixels + kMargin;
    // Digits without samples take no height. With no samples at all the picture is 106 pixels high
    // and holds just the headings.
    const int height = gridY + static_cast<int>(rows.size()) * kConfusionCellPixels + kMargin;
    RgbImage image(width, height);

    DrawText(image, kMargin, kMargin, "ROWS: WRITTEN DIGIT", kLabelScale, 0, 0, 0);
    DrawText(image, kMargin, kMargin + kFontHeight * kLabelScale + 8, "COLUMNS: RECOGNISED", kLabelScale, 0, 0, 0);

    const char* tail[] = {"REJ", "NONE", "OTHER"};
    for (int col = 0; col < columns; ++col)
    {
        std::string label = col < 10 ? std::to_string(col) : tail[col - 10];
        // At 12 pixels a character "NONE" fits the 52-pixel cell, while "OTHER" does not and falls
        // back to scale 1.
        int scale = TextWidth(label, kLabelScale) <= kConfusionCellPixels ? kLabelScale : 1;
        int x = gridX + col * kConfusionCellPixels + (kConfusionCellPixels - TextWidth(label, scale)) / 2;
        DrawText(image, x, gridY - kFontHeight * scale - 6, label, scale, 0, 0, 0);
    }

    for (size_t r = 0; r < rows.size(); ++r)
    {
        const int digit = rows[r];
        const int y = gridY + static_cast<int>(r) * kConfusionCellPixels;
        DrawText(image, kMargin + 8, y + (kConfusionCellPixels - kFontHeight * kLabelScale) / 2, std::to_string(digit),
                 kLabelScale, 0, 0, 0);
        const int total = stats.PerDigit()[static_cast<size_t>(digit)].samples;
        for (int col = 0; col < columns; ++col)
        {
            const int count = confusion[static_cast<size_t>(digit)][static_cast<size_t>(col)];
            const double f = total > 0 ? static_cast<double>(count) / total : 0.0;
            // Deep colours for the largest shares; a floor keeps small counts visible.
            const double shade = count > 0 ? 0.15 + 0.85 * f : 0.0;
            uint8_t tr = 40, tg = 150, tb = 60; // diagonal: green
            if (col >= 10)
                tr = tg = tb = 110; // rejected / no match / other: grey
            else if (col != digit)
                tr = 200, tg = 40, tb = 40; // confusion: red
            const int x = gridX + col * kConfusionCellPixels;
            image.FillRect(x, y, kConfusionCellPixels, kConfusionCellPixels, Blend(255, tr, shade), Blend(255, tg, shade),
                           Blend(255, tb, shade));
            // Cell border.
            image.FillRect(x, y, kConfusionCellPixels, 1, 200, 200, 200);
            image.FillRect(x, y, 1, kConfusionCellPixels, 200, 200, 200);
            if (count > 0)
            {
                std::string text = std::to_string(count);
                int scale = TextWidth(text, 2) <= kConfusionCellPixels - 4 ? 2 : kCountScale;
                // White ink takes over once the count passes about 47% of its row: 0.15 + 0.85 *
                // 0.47 is roughly 0.55.
                uint8_t ink = shade > 0.55 ? 255 : 0;
                DrawText(image, x + (kConfusionCellPixels - TextWidth(text, scale)) / 2,
                         y + (kConfusionCellPixels - kFontHeight * scale) / 2, text, scale, ink, ink, ink);
            }
        }
    }
    // Closing borders of the grid.
    const int gridW = columns * kConfusionCellPixels, gridH = static_cast<int>(rows.size()) * kConfusionCellPixels;
    // Cells draw just their top and left edges, so the right and bottom of the grid are closed
    // here. The extra pixel fills the corner.
    image.FillRect(gridX + gridW, gridY, 1, gridH + 1, 200, 200, 200);
    image.FillRect(gridX, gridY + gridH, gridW + 1, 1, 200, 200, 200);
    return image;
}

} // namespace InkMatchTool
