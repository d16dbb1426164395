/*
 * Keeps a bounded list of a writer's accepted drawings and appends it to a shipped set's slots for
 * matching. Learn checks everything before it touches the list, so a refused drawing evicts
 * nothing. A combined set is a snapshot: after Learn or Forget it stays as it was until
 * UpdateCombined runs again.
 */
#include "recognition/core/PersonalTemplates.h"

#include <algorithm>
#include <cmath>

#include "recognition/core/GlyphMatch.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/MarginMatchingMethod.h"
#include "recognition/core/Stroke.h"

namespace Scrivio::InkMatch
{

namespace
{
bool Learnable(const Glyph& drawing)
{
    if (drawing.Length() == 0 || drawing.Length() > PersonalTemplates::kMaxStrokes)
        return false;
    for (const StrokePtr& stroke : drawing)
    {
        if (!stroke || stroke->Length() < 2)
            return false;
        for (const Vec2& p : *stroke)
        {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
        }
    }
    return true;
}
} // namespace

bool PersonalTemplates::Learn(const GlyphPtr& drawing, int digit)
{
    if (digit < 0 || digit > 9 || !drawing || !Learnable(*drawing))
        return false;
    // Learnable has ruled out null strokes, so each one is dereferenced without a check.
    StrokeArray strokes;
    for (const StrokePtr& stroke : *drawing)
        strokes.push_back(std::make_shared<Stroke>(stroke->points));
    const int strokeCount = drawing->Length();
    auto sameKind = [&](const GlyphPtr& g) {
        // The unchecked cast holds because Learn alone adds to the list, and adds only this type.
        const auto* number = static_cast<const GlyphNumberExtension*>(g.get());
        return number->numberRepresentation == digit && number->Length() == strokeCount;
    };
    // New templates go to the back, so the first hit is the oldest. One erase is enough, as each
    // call adds one: a seventh two-stroke 4 replaces the first two-stroke 4, while one-stroke 4s
    // are counted apart.
    if (std::count_if(learned.begin(), learned.end(), sameKind) >= kPerDigitAndStrokes)
        learned.erase(std::find_if(learned.begin(), learned.end(), sameKind));
    learned.push_back(std::make_shared<GlyphNumberExtension>(std::move(strokes), "personal_" + std::to_string(digit), digit));
    return true;
}

GlyphPtr PersonalTemplates::AsRead(const GlyphPtr& drawing, const GlyphMatchPtr& reading)
{
    if (!drawing || !reading || !reading->readMirrored)
        return drawing;
    return MarginMatchingMethod::MirroredLeftToRight(*drawing);
}

void PersonalTemplates::Forget()
{
    learned.clear();
}

GlyphArray PersonalTemplates::CombinedWith(const GlyphSet* shipped) const
{
    GlyphArray slots = shipped ? shipped->Glyphs() : GlyphArray{};
    // Shipped slots keep their indices: after 10 of them, the first learned template is slot 10.
    // Coming later, it loses a tie under MultiMatch's first-on-ties rule.
    slots.insert(slots.end(), learned.begin(), learned.end());
    return slots;
}

void PersonalTemplates::UpdateCombined(const GlyphSet* shipped, GlyphSet& combined) const
{
    combined.SetGlyphs(CombinedWith(shipped));
}

} // namespace Scrivio::InkMatch
