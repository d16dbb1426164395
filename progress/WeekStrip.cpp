/*
 * Builds a seven-column week strip and marks the current day in it with the daily goal's progress.
 * BuildWeekStrip fills three parallel lists, one entry per day, for the label, the goal bar and
 * the highlight; index 0 is Monday in all of them. Awake remembers the labels' texts and scales,
 * and Refresh puts these back before it changes today's column, so it can run repeatedly and
 * across a change of day. The goal and the lessons done come from DailyGoalTracker, the day from
 * the local clock.
 */
#include "progress/WeekStrip.h"

#include "platform/engine/RectTransform.h"
#include "platform/engine/util/Clock.h"
#include "progress/DailyGoalTracker.h"
#include "progress/internal/ScreenPieces.h"

namespace
{
constexpr Color kInk = Color::FromBytes(11, 57, 84);
constexpr Color kBarBack = Color::FromBytes(214, 232, 240);
constexpr Color kBarFill = Color::FromBytes(255, 186, 8);
constexpr Color kToday = Color::FromBytes(255, 236, 170);
constexpr Color kCard = Color::FromBytes(255, 252, 242);
constexpr float kCardMarginShare = 0.18f; // the card's margin around the columns, of the height
constexpr float kLabelShare = 0.45f;   // of the column height, at the top
constexpr float kBarHeightShare = 0.14f;
constexpr float kColumnGapShare = 0.12f; // of the column width

using ScreenPieces::Centred;
} // namespace

// Takes the snapshot that Refresh restores from, so it has to see the labels before today's text
// or scale is changed. A missing label still adds an entry, which keeps the indices in step with
// the days list.
void ElementDaysProgress::Awake()
{
    defaultText.clear();
    defaultScale.clear();
    for (const Ref<Text>& label : days)
    {
        Text* text = label.get();
        RectTransform* parent = text != nullptr ? text->transform().parent() : nullptr;
        defaultText.push_back(text != nullptr ? text->text : std::string());
        defaultScale.push_back(parent != nullptr ? parent->localScale : Vector3 {1.0f, 1.0f, 1.0f});
    }
}

// Resets every column first and then applies today's values. Without the reset, yesterday's column
// would keep its count and today's scale would be multiplied again on each call. The loop also
// stops at the snapshot's size, so labels added after Awake are not looked up in it.
void ElementDaysProgress::Refresh()
{
    for (std::size_t i = 0; i < days.size() && i < defaultText.size(); ++i)
    {
        if (Text* text = days[i].get())
        {
            text->text = defaultText[i];
            if (RectTransform* parent = text->transform().parent())
                parent->localScale = defaultScale[i];
        }
    }

    const DailyGoalTracker* tracker = DailyGoalTracker::Instance();
    // Without a tracker the strip still works and shows 0/4.
    const int goal = tracker != nullptr ? tracker->dailyGoal : 4;
    const int done = tracker != nullptr ? tracker->LessonsDoneToday() : 0;
    // Counts from Monday = 0, so the labels passed to BuildWeekStrip must start with Monday. The
    // index is checked against each list's size before use.
    const std::size_t today = static_cast<std::size_t>(Clock::Current().LocalNow().DaysSinceMonday());

    if (today < days.size())
    {
        if (Text* text = days[today].get())
        {
            text->text = std::to_string(done) + "/" + std::to_string(goal);
            if (RectTransform* parent = text->transform().parent())
                parent->localScale = parent->localScale * kTodayScale;
        }
    }
    for (std::size_t i = 0; i < daysContent.size(); ++i)
        if (GameObject* content = daysContent[i].get())
            content->SetActive(i == today);
    for (std::size_t i = 0; i < daysProgressBar.size(); ++i)
        if (Image* bar = daysProgressBar[i].get())
            bar->fillAmount = 0.0f;
    // With 3 of 4 lessons done the bar is filled to 0.75. A goal of 0 leaves it empty instead of
    // dividing by zero.
    if (today < daysProgressBar.size() && goal > 0)
        if (Image* bar = daysProgressBar[today].get())
            bar->fillAmount = static_cast<float>(done) / static_cast<float>(goal);
}

ElementDaysProgress* BuildWeekStrip(GameObject* parent, Vector2 position, Vector2 size,
                                    const std::array<std::string, 7>& labels)
{
    GameObject* root = Centred(parent, "WeekStrip", position, size);
    // A card of its own, so that the strip reads on any background.
    const float margin = size.y * kCardMarginShare;
    // Created before the columns so that it lies behind them. For a height of 100 the margin is 18
    // on each side, making the card 136 high; it reaches beyond the size the caller asked for.
    GameObject* card = Centred(root, "Card", {0.0f, 0.0f}, {size.x + 2.0f * margin, size.y + 2.0f * margin});
    card->AddComponent<Image>()->color = kCard;
    auto* strip = root->AddComponent<ElementDaysProgress>();
    const float column = size.x / 7.0f;
    const float inner = column * (1.0f - kColumnGapShare);
    for (int day = 0; day < 7; ++day)
    {
        // Centre of the column, measured from the strip's centre. A width of 700 gives columns of
        // 100 with centres from -300 to 300, each cell 88 wide, which leaves gaps of 12.
        const float x = -size.x / 2.0f + column * (static_cast<float>(day) + 0.5f);
        GameObject* cell = Centred(root, "Day" + std::to_string(day + 1), {x, 0.0f}, {inner, size.y});

        const float labelHeight = size.y * kLabelShare;
        // Aligns the label with the cell's top edge: for a height of 100 it is 45 high and centred
        // at 27.5. The bar below is aligned with the bottom edge in the same way, 14 high and
        // centred at -43.
        const float labelY = size.y / 2.0f - labelHeight / 2.0f;
        GameObject* highlight = Centred(cell, "Today", {0.0f, labelY}, {inner, labelHeight});
        highlight->AddComponent<Image>()->color = kToday;

        // The text gets a parent of its own because Refresh scales that parent: today's label
        // grows while the highlight and the bar keep their size.
        GameObject* labelParent = Centred(cell, "Label", {0.0f, labelY}, {inner, labelHeight});
        auto* label = labelParent->CreateChild("Text")->AddComponent<Text>();
        RectTransform& lt = label->transform();
        // Stretches the text over its whole parent, with no extra size.
        lt.anchorMin = {0.0f, 0.0f};
        lt.anchorMax = {1.0f, 1.0f};
        lt.sizeDelta = {0.0f, 0.0f};
        label->text = labels[static_cast<std::size_t>(day)];
        label->fontSize = static_cast<int>(labelHeight * 0.6f);
        label->alignment = TextAnchor::MiddleCenter;
        label->color = kInk;

        const float barHeight = size.y * kBarHeightShare;
        const float barY = -size.y / 2.0f + barHeight / 2.0f;
        GameObject* back = Centred(cell, "Bar", {0.0f, barY}, {inner, barHeight});
        back->AddComponent<Image>()->color = kBarBack;
        GameObject* fillObject = Centred(back, "Fill", {0.0f, 0.0f}, {inner, barHeight});
        auto* fill = fillObject->AddComponent<Image>();
        fill->color = kBarFill;
        // fillAmount only has an effect on a filled image; the bar then grows from the left edge.
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->fillOrigin = static_cast<int>(Image::OriginHorizontal::Left);
        fill->fillAmount = 0.0f;

        // The three lists must grow together, since Refresh uses one day index for all of them.
        strip->days.emplace_back(label);
        strip->daysProgressBar.emplace_back(fill);
        strip->daysContent.emplace_back(highlight);
    }
    return strip;
}
