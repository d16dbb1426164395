#pragma once
/// The report of `--ui-report FILE`: every visible interactive element of the running
/// scenes (buttons, toggles, answer fields, scroll lists) with its rectangle in window
/// pixels (y down, origin top-left), so that a script or a test can check that nothing a
/// child must tap lies outside the window or under another element.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Rect.h"

struct UiElement
{
    std::string name;
    /// "button", "toggle", "field" or "scroll".
    std::string kind;
    /// Window pixels, y down; clipped to the masks (scroll views) above the element.
    Rect rect;
    /// Enabled for input, and a tap at its middle reaches it (it is not under a popup).
    bool interactable = true;
    /// True when a mask (a scroll view's edge) cuts part of the element away.
    bool clipped = false;
};

/// The visible interactive elements now, in a window `windowHeight` pixels high: those
/// of active objects with an enabled component, under an active root canvas, and with some
/// part inside their masks. Call after a frame was drawn (the canvases are laid out).
std::vector<UiElement> CollectUiElements(int windowHeight);
/// {"window":[w,h],"elements":[{"name":…,"kind":…,"rect":[x,y,w,h],"interactable":…,
/// "clipped":…},…]}
std::string UiReportJson(int width, int height, const std::vector<UiElement>& elements);
/// Writes the report of the elements now to `file`; false with `error` set when it cannot.
bool WriteUiReport(const std::filesystem::path& file, int width, int height, std::string& error);
