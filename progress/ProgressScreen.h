#pragma once
/// The progress screen's builder: the child's average stars over the lessons played, as up
/// to three big stars on a card, and a row of dots counting the lessons that have stars.

class GameObject;
class PanelProgress;
class RectTransform;
class ShapeTextures;

namespace ProgressScreen
{
/// Most dots of the lesson row (with more lessons, each dot stands for a share of them).
inline constexpr int kMaxLessonDots = 12;

/// Builds the screen on `parent`, a tab page, which it hides until the tab is selected (the
/// card stays inside the page at any window shape). `lessons` is the object under which
/// every lesson component lies.
PanelProgress* Build(GameObject* parent, ShapeTextures& shapes, GameObject* lessons);
} // namespace ProgressScreen
