#pragma once
/// Builds the lesson completed screen: a dimmed sea over the exam screen, a white card with the
/// points ring, three stars that fly out of the ring, the daily goal message, the continue
/// button, the double-the-stars video button and its message boxes, the fanfare and the star
/// sounds.

#include "progress/PanelCompleted.h"

class GameObject;

/// Makes the screen under `parent` (a canvas object), filling it, inactive until
/// PanelCompleted::Show. `hideOnComplete` is the screen hidden when the child continues (the
/// exam screen; may be null). Returns the screen component.
PanelCompleted* BuildPanelCompleted(GameObject* parent, GameObject* hideOnComplete);
