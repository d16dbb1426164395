#pragma once
/// The week strip: seven day columns, Monday first, that highlight today
/// (the device's local weekday) with the daily goal's progress. Its component
/// is ElementDaysProgress; BuildWeekStrip makes the columns.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <string>
#include <vector>

class ElementDaysProgress : public ComponentOf<ElementDaysProgress>
{
public:
    /// Scale by which today's label grows (its parent's local scale).
    static constexpr float kTodayScale = 1.2f;

    /// Authored: one label per weekday, Monday first (each on its own parent
    /// object), the filled bars and the objects shown only for today, same order.
    std::vector<Ref<Text>> days;
    std::vector<Ref<Image>> daysProgressBar;
    std::vector<Ref<GameObject>> daysContent;

    /// Captured when created: each label's authored text and its parent's local scale.
    std::vector<std::string> defaultText;
    std::vector<Vector3> defaultScale;

    /// Restores the captured texts and scales, then shows today's progress:
    /// label "done/goal", scale × kTodayScale, only today's content object,
    /// today's bar filled done / goal and every other bar empty. Progress
    /// comes from DailyGoalTracker::Instance() (0 of 4 without one). Runs on
    /// every activation.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
};

/// The English weekday labels, Monday first.
inline const std::array<std::string, 7> kWeekdayLabels = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

/// Builds a week strip `size` (reference units) centred at `position` in
/// `parent`: per day a highlight disc (the content object), the label and a
/// bar with its fill. Returns the strip's component (created at the
/// object's first activation).
ElementDaysProgress* BuildWeekStrip(GameObject* parent, Vector2 position, Vector2 size,
                                    const std::array<std::string, 7>& labels = kWeekdayLabels);
