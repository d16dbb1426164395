#pragma once
/// LessonInfoProgressBarGroup: one section of lesson buttons on the main screen. It shows how
/// many of its lessons have been played today ("3/8 Lessons", a bar) and a star once all of them
/// have; the star then stays for as long as the section exists. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

class LessonPanel;

class LessonInfoProgressBarGroup : public ComponentOf<LessonInfoProgressBarGroup>
{
public:
    // ---- Authored ----------------------------------------------------------------
    /// The object under which the section's lesson buttons lie.
    Ref<GameObject> tasksContainer;
    Ref<Image> progressBar;
    /// Shown once every lesson of the section was played.
    Ref<Image> star;
    Ref<Text> progressText;

    LessonInfoProgressBarGroup() = default;
    /// A copy keeps the authored fields; its lessons are gathered when it is created.
    LessonInfoProgressBarGroup(const LessonInfoProgressBarGroup& other);
    LessonInfoProgressBarGroup& operator=(const LessonInfoProgressBarGroup&) = delete;

    /// Counts the played lessons (any completed exam counts as played): the text
    /// "<played>/<lessons> Lessons", the bar filled by the mean, the star at a full bar.
    void OnProgressUpdate();

    /// The lesson buttons gathered when the section was created, in hierarchy order.
    const std::vector<Ref<LessonPanel>>& Tasks() const { return _tasks; }

    /// The section's text for `played` of `lessons` lessons ("3/8 Lessons").
    static std::string ProgressText(int played, int lessons);

protected:
    /// Gathers the active lesson buttons under tasksContainer, hides the star, registers with
    /// each button and redraws it.
    void Awake() override;

private:
    std::vector<Ref<LessonPanel>> _tasks;
};
