#pragma once
/// Builds the daily goal page: a card with the goal's ring ("1/4" inside), the goal message,
/// the week strip, and the button that restarts the lesson played last (or, once the goal is
/// reached, a button that closes the page). Layout in reference units (1536 wide); the card
/// stays centred on any window height.

#include "platform/engine/GameObject.h"

class PanelDailyGoal;
class ShapeTextures;

/// Builds the page into `page` (which the panel's close button hides). `mainScreen` holds the
/// lesson buttons the start button searches. The panel's component is created at the page's
/// first activation.
PanelDailyGoal* BuildPanelDailyGoal(GameObject* page, ShapeTextures& shapes, GameObject* mainScreen);
