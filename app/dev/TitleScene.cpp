/*
 * Draws one line of text in the middle of the window through a layer that exists only while the
 * component is enabled. The callback measures and places the text anew on every draw, so it
 * follows window size and text changes.
 */
#include "app/dev/TitleScene.h"

#include "platform/engine/Scene.h"
#include "platform/device/FrameRenderer.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/system/Application.h"

#include <algorithm>
#include <cmath>

void TitleCard::OnEnable()
{
    FrameRenderer::SetClearColor(kBackground);
    _layer = FrameRenderer::AddLayer(0, [this](GraphicsDevice& device) {
        const WindowSize size = device.GetWindowSize();
        // A 768 × 1024 window gives 0.11 × 768 = 84.48, so 84 pixels; tiny windows stop at 8.
        const int pixelSize = std::max(8, static_cast<int>(std::lround(kTextSizeRatio * std::min(size.width, size.height))));
        float x = 0.0f;
        std::vector<std::pair<const TextTexture*, float>> pieces;
        for (const TextRun& run : device.SplitTextRuns(text))
        {
            // Rasterised once in white, tinted by the vertex colour; cached.
            const TextTexture& piece = device.RasterizeText(run.font, pixelSize, run.text, Color32{});
            pieces.emplace_back(&piece, x);
            x += static_cast<float>(piece.metrics.width);
        }
        // The total width must be known before the first piece can be placed. Rounding keeps the
        // quads on whole pixels.
        const float left = std::round((static_cast<float>(size.width) - x) * 0.5f);
        _list.Clear();
        for (const auto& [piece, offset] : pieces)
        {
            const float h = static_cast<float>(piece->metrics.height);
            const float bottom = std::round((static_cast<float>(size.height) - h) * 0.5f);
            const Color32 tint = kTextColor;
            _list.AddQuad(piece->texture, left + offset, bottom, left + offset + static_cast<float>(piece->metrics.width),
                bottom + h, tint);
        }
        device.Draw(_list);
    });
}

void TitleCard::OnDisable()
{
    FrameRenderer::RemoveLayer(_layer);
    _layer = 0;
}

void BuildTitleScene(Scene& scene)
{
    GameObject* title = scene.CreateGameObject("Title");
    // Text assigned after the component is added still shows, because the callback reads it when
    // drawing.
    title->AddComponent<TitleCard>()->text = Application::ProductName();
}
