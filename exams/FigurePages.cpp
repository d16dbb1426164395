/*
 * Small helpers that the figure pages call to show a number of figures, play the pop-in and fill
 * text labels; they keep no state, and absent objects are skipped.
 */
#include "exams/FigurePages.h"

#include "exams/ExamLayout.h"
#include "exams/FigureGroup.h"
#include "platform/anim/Animator.h"

void FigurePages::ShowFigures(GameObject* container, int count)
{
    if (!container)
        return;
    if (FigureGroup* group = container->GetComponent<FigureGroup>())
    {
        group->Arrange(count);
        return;
    }
    int k = 1;
    // With count = 3, children 1 to 3 are shown and the rest hidden; 0 hides them all.
    for (GameObject* child : container->children())
        child->SetActive(count >= k++);
}

void FigurePages::PopIn(GameObject* object)
{
    if (Animator* animator = object ? object->GetComponent<Animator>() : nullptr)
        if (animator->HasState(0, ExamLayout::kPopInState))
            animator->Play(ExamLayout::kPopInState);
}

std::string FigurePages::TaskText(const std::string& format, const FigureKind& kind)
{
    static constexpr std::string_view kPlaceholder = "{figures}";
    std::string text = format;
    for (std::size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at))
    {
        text.replace(at, kPlaceholder.size(), kind.plural);
        // Searching on after the inserted word keeps a plural that itself contains the placeholder
        // from being replaced forever.
        at += kind.plural.size();
    }
    return text;
}

void FigurePages::SetText(Text* label, std::string text)
{
    // Unchanged text returns early and causes no rebuild.
    if (!label || label->text == text)
        return;
    label->text = std::move(text);
    label->SetVerticesDirty();
}
