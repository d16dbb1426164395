#pragma once
/// Helpers shared by the pages that show figures to count.

#include <string>
#include <vector>

#include "exams/FigurePictures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace FigurePages
{
/// Shows `count` figures in `container`: its child k (from 1) is visible exactly when
/// count ≥ k; a FigureGroup on the container also places them. An absent container is skipped.
void ShowFigures(GameObject* container, int count);
/// Plays ExamLayout::kPopInState on the animator of `object`, when it has one.
void PopIn(GameObject* object);
/// `format` with every "{figures}" replaced by the plural of `kind` ("How many {figures}?").
std::string TaskText(const std::string& format, const FigureKind& kind);
/// Sets the text of `label` (absent labels are skipped).
void SetText(Text* label, std::string text);
} // namespace FigurePages
