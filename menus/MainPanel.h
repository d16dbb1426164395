#pragma once
/// MainPanel: the main screen, a scroll list of foldable lesson sections above the tab bar.
/// Once the game interface exists it reports the home screen (and level selection, after the
/// tutorial) and hides the banner. It also knows whether the finger is dragging the list, so
/// that an unfolding section does not scroll the list away from under the finger.
/// Main thread only.
///
/// Screens that need a start-up call with the main screen (the settings, the tutorial) add it
/// to onInitialize before the object is created; the calls run in order when it is.

#include "platform/engine/Component.h"
#include "platform/engine/util/Event.h"

class MainPanel : public ComponentOf<MainPanel>
{
public:
    /// Start-up calls of the screens built with the main screen, run when it is created.
    Event<> onInitialize;

    /// True while the finger drags the lesson list.
    bool IsDraggingScrollRect() const { return _dragging; }
    /// Bound to the lesson list's begin-drag (true) and end-drag (false).
    void SetDraggingState(bool dragging) { _dragging = dragging; }

    /// True once HomeScreenEnter was reported.
    bool HomeScreenReported() const { return _reported; }

    MainPanel() = default;
    MainPanel(const MainPanel& other) : ComponentOf<MainPanel>(other) {}
    MainPanel& operator=(const MainPanel&) = delete;

protected:
    void Awake() override { onInitialize.Invoke(); }
    /// Waits, frame by frame and without limit, for the game interface, then reports.
    void Start() override { TryReportHomeScreen(); }
    void Update() override { TryReportHomeScreen(); }

private:
    void TryReportHomeScreen();

    bool _dragging = false;
    bool _reported = false;
};
