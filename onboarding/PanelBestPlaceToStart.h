#pragma once
/// PanelBestPlaceToStart: the recommendation after the tutorial, "Let's start here:" with the
/// exam name and example tasks of the last milestone the child passed in the skill test.
/// Closing it starts the recommended lesson. Main thread only.

#include "onboarding/PanelTestSkills.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/engine/util/Event.h"
#include "progress/LessonPanel.h"

class PanelBestPlaceToStart : public ComponentOf<PanelBestPlaceToStart>
{
public:
    // ---- Authored ----------------------------------------------------------------
    Ref<Text> examName;
    Ref<Text> taskExamleText;
    Ref<Button> closeButton;

    // ---- Run-time ----------------------------------------------------------------
    /// The lesson started on close (set by Show; none when the recommendation names none).
    Ref<LessonPanel> firstLesson;

    /// Shows the recommendation `testSkillInfo` and opens the panel.
    void Show(const PanelTestSkills::SkillTestInfo& testSkillInfo);
    /// Starts firstLesson (logs a warning when there is none) and hides the panel.
    void OnClosePressed();

    PanelBestPlaceToStart() = default;
    PanelBestPlaceToStart(const PanelBestPlaceToStart&) = delete;
    PanelBestPlaceToStart& operator=(const PanelBestPlaceToStart&) = delete;

protected:
    /// Binds OnClosePressed to closeButton.
    void Awake() override;

private:
    EventSubscription _close;
};
