#pragma once
/// The screen: the size of the window in pixels and its resolution. The
/// backend sets it at start and whenever the window is resized.

struct ScreenInfo
{
    int width = 600;
    int height = 800;
    float dpi = 96.0f;
};

class Screen
{
public:
    /// Width of the window in pixels.
    static int width();
    /// Height of the window in pixels.
    static int height();
    /// Dots per inch of the display (96 when unknown, as in headless runs).
    static float dpi();
    static ScreenInfo Get();
    /// Called by the backend (and by tests that need another size).
    static void Set(const ScreenInfo& info);
};
