#pragma once
/// Runs the game as the command line asks: the data folder and log, the
/// random seed, the devices (a window, or headless with no display and no
/// sound device), the scene, the frame loop, replayed input and the screenshot.

#include "app/CommandLine.h"

#include <iosfwd>

/// Runs until the window closes or the frames are done; returns the exit
/// status (0, kExitNoDisplay or kExitUsage). One-line errors go to `err`.
int RunGame(const LaunchOptions& options, std::ostream& err);

/// True when a window can be opened: DISPLAY or WAYLAND_DISPLAY is set, or
/// SDL_VIDEODRIVER names a driver explicitly.
bool HasDisplay();
