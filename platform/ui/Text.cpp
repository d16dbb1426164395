/*
 * Lays out a label's string with UiInternal::LayoutText, caches the result and draws its pieces as
 * textured quads. The size queries and Draw share one cache entry keyed by the layout's inputs, so
 * a changed public field is noticed on the next call without a dirty flag. Layout results are in
 * canvas units, while the transform's scale decides the pixel size used to measure and rasterise.
 */
#include "platform/ui/Text.h"

#include "platform/engine/GameObject.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/device/NullGraphicsDevice.h"

#include <cmath>

namespace
{
/// Metrics from the current device, or the fixed metrics of the null device
/// when there is none (logic tests without a backend).
TextMetrics Measure(FontId font, int pixelSize, std::string_view text)
{
    if (GraphicsDevice* device = GraphicsDevice::Current())
        return device->MeasureText(font, pixelSize, text);
    static NullGraphicsDevice fallback;
    return fallback.MeasureText(font, pixelSize, text);
}
} // namespace

Text::Text()
{
    color = Color::FromBytes(50, 50, 50);
}

Text::Text(const Text& other)
    : ComponentOf<Text, Graphic>(other), text(other.text), font(other.font), fontSize(other.fontSize),
      alignment(other.alignment), horizontalOverflow(other.horizontalOverflow),
      supportRichText(other.supportRichText), lineSpacing(other.lineSpacing)
{
}

float Text::PixelsPerUnit() const
{
    // The determinant is the factor by which areas grow, so its root is an average scale: a 2 by 2
    // scale gives 4 and thus 2 pixels per unit. A scale near zero falls back to 1 because callers
    // divide by the result.
    const float det = std::fabs(transform().localToWorldMatrix().Determinant());
    const float ppu = std::sqrt(det);
    return ppu > 1e-4f ? ppu : 1.0f;
}

// Only one layout is kept, so the returned reference changes content when a later call has another
// key. On a wrapping label, preferredWidth replaces the wrapped layout and the next GetLayout
// builds it again.
const UiInternal::TextLayoutResult& Text::LayoutFor(std::optional<float> wrapWidth) const
{
    LayoutKey key{text, font, fontSize, supportRichText, lineSpacing, wrapWidth, PixelsPerUnit(), color};
    if (_key && *_key == key)
        return _layout;
    UiInternal::TextLayoutInput input;
    input.text = text;
    input.richText = supportRichText;
    input.font = font;
    input.fontSize = fontSize;
    input.color = color;
    input.pixelsPerUnit = key.pixelsPerUnit;
    input.lineSpacing = lineSpacing;
    input.wrapWidth = wrapWidth;
    _layout = UiInternal::LayoutText(input, &Measure);
    _key = std::move(key);
    return _layout;
}

const UiInternal::TextLayoutResult& Text::GetLayout() const
{
    std::optional<float> wrap;
    if (horizontalOverflow == HorizontalWrapMode::Wrap)
        wrap = transform().rect().width;
    return LayoutFor(wrap);
}

float Text::preferredWidth() const
{
    return LayoutFor(std::nullopt).width;
}

float Text::preferredHeight() const
{
    return GetLayout().height;
}

void Text::Draw(GraphicDrawContext& context)
{
    if (!context.device || text.empty())
        return;
    const UiInternal::TextLayoutResult& layout = GetLayout();
    const Rect r = transform().rect();
    const Vector2 align = AnchorFractionFromTopLeft(alignment);
    const float ppu = PixelsPerUnit();
    const Matrix m = transform().localToWorldMatrix();
    // The snapping below divides by m.a and m.d and treats x and y separately, which holds only
    // without rotation, skew or mirroring.
    const bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0.0f && m.d > 0.0f;

    // y grows upward, so the free height is taken off the top edge: a 40 high layout in a 100 high
    // rectangle, aligned to the middle, starts 30 below yMax.
    float lineTop = r.yMax() - (r.height - layout.height) * align.y;
    VertexHelper quad;
    for (const UiInternal::TextLine& line : layout.lines)
    {
        const float baseline = lineTop - line.ascent;
        const float left = r.xMin() + (r.width - line.width) * align.x;
        for (const UiInternal::TextPiece& piece : line.pieces)
        {
            if (piece.text.find_first_not_of(' ') == std::string::npos)
                continue; // blank runs only advance; nothing to rasterise
            const TextTexture& raster =
                context.device->RasterizeText(piece.font, piece.pixelSize, piece.text, Color32{255, 255, 255, 255});
            if (!raster.texture.valid())
                continue;
            const float w = static_cast<float>(raster.metrics.width) / ppu;
            const float h = static_cast<float>(raster.metrics.height) / ppu;
            float x0 = left + piece.x;
            // Each piece hangs from the line's shared baseline by its own ascent, so runs of
            // different sizes line up at the baseline, not at their tops.
            float top = baseline + static_cast<float>(raster.metrics.ascent) / ppu;
            if (axisAligned)
            {
                // Whole-pixel placement keeps the glyphs as crisp as they were rasterised.
                const Vector2 p = m.MultiplyPoint({x0, top});
                // The rounding error is in pixels and is divided by the scale to become local
                // units: at scale 2, a corner at pixel 10.6 moves by 0.4 / 2 = 0.2 units to land
                // on 11.
                x0 += (std::round(p.x) - p.x) / m.a;
                top += (std::round(p.y) - p.y) / m.d;
            }
            // Colour emoji keep their own colours: only the alpha of the style applies.
            const Color c = piece.font == FontId::Emoji ? Color::white().WithAlpha(piece.color.a) : piece.color;
            quad.Clear();
            quad.AddUIVertexQuad({UIVertex{{x0, top - h}, c, {0.0f, 1.0f}}, UIVertex{{x0, top}, c, {0.0f, 0.0f}},
                UIVertex{{x0 + w, top}, c, {1.0f, 0.0f}}, UIVertex{{x0 + w, top - h}, c, {1.0f, 1.0f}}});
            EmitMesh(context, quad, raster.texture);
        }
        lineTop -= line.height;
    }
}
