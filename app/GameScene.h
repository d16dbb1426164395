#pragma once
/// The game scene (`--scene game`): the main screen (foldable lesson sections, the daily goal
/// and the other tabs), the exam screen over it, and the lesson completed screen over both. A
/// lesson button starts that lesson's current exam. With a start lesson set, the scene starts it
/// at once, as its button would.

#include <string>
#include <string_view>

#include "progress/LessonCatalog.h"

class Scene;

/// The lesson the next game scene starts at once ("" for none). The id must name a lesson of
/// the catalogue; an unknown one logs a warning and shows the main screen.
void SetGameSceneStartLesson(std::string lessonId);
/// The lesson set by SetGameSceneStartLesson.
const std::string& GameSceneStartLesson();

/// Whether the next game scenes' digit fields match against the child's own handwriting too
/// and learn every drawing read right (the store lives in the data folder, so only the game
/// itself turns this on, after it has chosen its data folder). Off by default.
void SetGameSceneLearnsHandwriting(bool learns);

/// Whether the next game scenes show the first-run tutorial while it is not done (on by
/// default). The runner turns it off when the run starts a lesson at once; the starting stars
/// are given all the same.
void SetGameSceneShowsTutorial(bool shows);
/// The value set by SetGameSceneShowsTutorial.
bool GameSceneShowsTutorial();

/// Builds the game scene from `catalog` into `scene`.
void BuildGameScene(Scene& scene, const LessonCatalog& catalog);
/// The scene builder registered as "game" (the catalogue from the content folder).
void BuildGameScene(Scene& scene);
