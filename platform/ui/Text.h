#pragma once
/// Text: a label. The text is laid out in the rectangle by `alignment`,
/// wrapped at its width unless horizontalOverflow is Overflow, in the
/// device's child-friendly font; colour emoji are drawn from the emoji font.
/// With supportRichText the tags <b>…</b>, <color=#rrggbb>…</color> and
/// <size=N>…</size> style parts of it. Each run is rasterised once by the
/// device's text cache (in white, tinted by vertex colour) and drawn as a
/// textured quad. Sizes are canvas units.

#include "platform/device/Fonts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/internal/RichText.h"

#include <string>

class Text : public ComponentOf<Text, Graphic>, public ILayoutElement
{
public:
    enum class HorizontalWrapMode
    {
        Wrap,
        Overflow
    };

    std::string text;
    FontId font = FontId::Text;
    /// Canvas units.
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    bool supportRichText = true;
    /// Multiplies the distance between lines.
    float lineSpacing = 1.0f;

    Text();
    Text(const Text& other);
    Text& operator=(const Text&) = delete;

    /// The width of the longest line without wrapping, and the height of the
    /// text wrapped at the current width (canvas units).
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }

    /// The layout for the current rectangle (lines and runs, canvas units).
    const UiInternal::TextLayoutResult& GetLayout() const;

    void Draw(GraphicDrawContext& context) override;

private:
    struct LayoutKey
    {
        std::string text;
        FontId font = FontId::Text;
        int fontSize = 0;
        bool richText = true;
        float lineSpacing = 1.0f;
        std::optional<float> wrapWidth;
        float pixelsPerUnit = 0.0f;
        Color color;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    const UiInternal::TextLayoutResult& LayoutFor(std::optional<float> wrapWidth) const;
    float PixelsPerUnit() const;

    mutable std::optional<LayoutKey> _key;
    mutable UiInternal::TextLayoutResult _layout;
};
