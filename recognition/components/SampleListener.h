#pragma once
/// SampleListener: writes the name of the matched template into a label. Bind GlyphCastResult
/// to a drawing field's OnGlyphCast.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "recognition/core/Forward.h"

class SampleListener : public ComponentOf<SampleListener>
{
public:
    /// Shown when nothing matched or the cost is above the threshold.
    static constexpr const char* kNotFoundText = "Match not found";

    Ref<Text> result; ///< the label written to

    /// The template's name when the cost is at most the threshold, else kNotFoundText.
    void GlyphCastResult(int index, Scrivio::InkMatch::GlyphMatchPtr match);
};
