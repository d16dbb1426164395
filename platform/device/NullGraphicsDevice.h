#pragma once
/// A graphics device for tests: it draws nothing, hands out texture ids, and
/// measures text with fixed metrics, so layout tests give the same numbers on
/// every machine.

#include "platform/device/GraphicsDevice.h"

#include <unordered_map>

class NullGraphicsDevice : public GraphicsDevice
{
public:
    /// Fixed metrics: every code point advances kAdvanceRatio × size pixels
    /// (an emoji advances one full size), and a line is kLineRatio × size high
    /// (rounded), with ascent kAscentRatio × size.
    static constexpr float kAdvanceRatio = 0.5f;
    static constexpr float kLineRatio = 1.25f;
    static constexpr float kAscentRatio = 1.0f;

    explicit NullGraphicsDevice(int width = 600, int height = 800);
    ~NullGraphicsDevice() override;

    Texture CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) override;
    void ReleaseTexture(const Texture& texture) override;
    TextMetrics MeasureText(FontId font, int pixelSize, std::string_view utf8) override;
    void Clear(Color32 color) override;
    void Draw(const DrawList& list) override;
    void Present() override {}
    /// An image of the window size filled with the last clear colour.
    FrameImage ReadPixels() override;
    WindowSize GetWindowSize() const override { return _size; }

    /// Changes the reported window size (tests of resizing).
    void SetWindowSize(WindowSize size) { _size = size; }
    /// The draw lists drawn since the last Clear (for tests that inspect what
    /// the UI emitted).
    const std::vector<DrawList>& drawnLists() const { return _drawn; }
    /// Number of textures alive now.
    std::size_t liveTextureCount() const { return _live.size(); }

protected:
    TextTexture RasterizeTextUncached(FontId font, int pixelSize, std::string_view utf8, Color32 color) override;
    Texture LoadPictureUncached(const std::filesystem::path& path, int width, int height) override;

private:
    WindowSize _size;
    Color32 _clearColor{0, 0, 0, 255};
    std::vector<DrawList> _drawn;
    std::unordered_map<std::uint32_t, Texture> _live;
    std::uint32_t _nextId = 1;
};
