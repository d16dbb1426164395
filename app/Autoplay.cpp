/*
 * Plays the app as a child would, by queueing timed pointer events and logging what comes of them.
 * Feed is the entry point: it hands over the events that are due, and once the queue is empty it
 * either waits for the outcome of the last action or lets Look examine the screen. Look asks a
 * chain of LookAt methods in a fixed order, and the first that returns true ends the turn. Those
 * methods share the queue, the phase, the earliest time of the next look and the memory of the
 * current attempt. Answers are drawn with recorded handwriting that Load sorts by digit, or tapped
 * where a page offers numbered buttons.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "exams/FiguresTapAnswerExamLayout.h"
#include "exams/HowToWriteExamLayout.h"
#include "exams/MathExams.h"
#include "exams/MessagePopupWithEmojis.h"
#include "exams/RecognizeNumber.h"
#include "menus/FoldButton.h"
#include "menus/ParentalGate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/log/Log.h"
#include "platform/sdk/IronSource.h"
#include "platform/storage/SettingsStore.h"
#include "progress/LessonInfo.h"
#include "menus/FooterMenu.h"
#include "menus/MainScreenBuilder.h"
#include "progress/DecoUIItem.h"
#include "progress/PanelBrush.h"
#include "progress/PanelCompleted.h"
#include "progress/PanelGift.h"
#include "progress/PanelPets.h"
#include "progress/SaveKeys.h"
#include "services/AdSystem.h"
#include "services/CrossPromo.h"
#include "services/LoaderScene.h"
#include "tools/inkmatch/Unipen.h"

namespace
{
constexpr const char* kLessonButtonPrefix = "Lesson ";
/// The main screen's scrolling lesson list.
constexpr const char* kLessonListName = "Lessons";
/// Scroll drags tried before the robot gives up looking for a lesson button.
constexpr int kMaxScrolls = 12;
/// Share of the list's height one scroll drag moves.
constexpr float kScrollShare = 0.4f;
/// Shares of the list's height kept clear of a tap at its bottom (the tab bar) and top.
constexpr float kViewBottomMargin = 0.2f;
// With a list 1000 units high, the two margins accept points from 200 to 950 units above its lower
// edge.
constexpr float kViewTopMargin = 0.05f;

// A null object counts as not shown, so callers can pass an optional reference straight in.
bool Shown(const GameObject* object)
{
    return object && object->activeInHierarchy();
}

/// The first active selectable (button or toggle) whose object has this name.
Selectable* FindSelectable(std::string_view name)
{
    // Inactive objects are not searched and disabled controls are passed over, so a null result
    // also means "not ready yet". Callers use that to wait and look again.
    for (Selectable* selectable : Object::FindObjectsOfType<Selectable>())
        if (selectable->gameObject()->name == name && selectable->IsInteractable())
            return selectable;
    return nullptr;
}

// An object counts as lying under itself, and a null object lies under nothing.
bool IsUnder(const GameObject* object, const GameObject* ancestor)
{
    for (const GameObject* o = object; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

// Works from the local rect rather than the transform's position, so the result is the visual
// middle whatever the pivot is.
Vector2 Centre(const RectTransform& rect)
{
    const Rect r = rect.rect();
    return rect.localToWorldMatrix().MultiplyPoint(Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

/// True when `point` lies well inside the list's view: clear of its lower edge, where the tab
/// bar covers the list, and of its top.
bool InsideView(const RectTransform& view, Vector2 point)
{
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, point, nullptr, local))
        return false;
    // The point is in the list's local units here, so the margins scale with the list and not with
    // the window. A point the conversion rejects counts as outside.
    const Rect r = view.rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y + r.height * kViewBottomMargin
        && local.y <= r.y + r.height * (1.0f - kViewTopMargin);
}

/// True when the topmost thing under the middle of `rect` lies outside `owner`: a popup
/// opened over it would take the tap.
bool CoveredByAnother(const RectTransform& rect, const GameObject* owner)
{
    const EventSystem* events = EventSystem::current();
    // With no event system, or nothing under the point, the rect counts as uncovered and the tap
    // goes ahead.
    const GameObject* top = events ? events->RaycastTopmost(Centre(rect)) : nullptr;
    return top && !IsUnder(top, owner);
}

std::string Digits(int number)
{
    return std::to_string(number);
}
} // namespace

// Reads the handwriting file and groups its samples by digit. Returns nullopt with `error` set if
// the file cannot be read or if one of the ten digits has no sample, because WriteDigit picks from
// a digit's list without checking that it is filled.
std::optional<Autoplay> Autoplay::Load(const std::filesystem::path& unipen, AutoplayOptions options, std::string& error)
{
    const InkMatchTool::UnipenReadResult read = InkMatchTool::ReadUnipenFile(unipen.string());
    if (!read.HasValue())
    {
        error = "--autoplay: " + read.Error();
        return std::nullopt;
    }
    std::array<std::vector<AutoplayDigitSample>, 10> samples;
    for (const InkMatchTool::UnipenSample& sample : read.Value())
    {
        // Labels must be exactly one decimal digit: "7" goes to list 7, while "12" and "a" are
        // skipped.
        if (sample.label.size() != 1 || sample.label[0] < '0' || sample.label[0] > '9' || sample.strokes.empty())
            continue;
        AutoplayDigitSample digit;
        for (const auto& stroke : sample.strokes)
        {
            std::vector<Vector2> points;
            points.reserve(stroke.size());
            for (const InkMatchTool::TabletPoint& p : stroke)
                points.push_back(Vector2{p.x, p.y});
            // Strokes without points are dropped here, since WriteDigit takes the front point of
            // each stroke it is given.
            if (!points.empty())
                digit.strokes.push_back(std::move(points));
        }
        samples[static_cast<std::size_t>(sample.label[0] - '0')].push_back(std::move(digit));
    }
    for (int d = 0; d < 10; ++d)
        if (samples[static_cast<std::size_t>(d)].empty())
        {
            error = "--autoplay: " + unipen.string() + " has no handwritten " + std::to_string(d);
            return std::nullopt;
        }
    return Autoplay(std::move(samples), std::move(options));
}

// The seed is read from `_options`, as the parameter has been moved from by then. Members
// initialise in declaration order, so `_options` must stay declared before `_random`. The same
// generator later decides on mistakes and wrong numbers, so an extra draw anywhere shifts all
// later choices for the same seed.
Autoplay::Autoplay(std::array<std::vector<AutoplayDigitSample>, 10> samples, AutoplayOptions options)
    : _samples(std::move(samples)), _options(std::move(options)), _random(_options.seed)
{
    // Every digit's samples in a seeded order (Fisher-Yates), taken in turn.
    for (auto& list : _samples)
        for (int i = static_cast<int>(list.size()) - 1; i > 0; --i)
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(_random.Range(0, i + 1))]);
}

// Meant to be called again and again with a rising clock. No new decision is taken while events
// are still queued, so one gesture is finished before the next is planned.
void Autoplay::Feed(double now, PointerQueue& queue)
{
    // Stops at the first event that is not due yet, which is why events have to be queued in time
    // order.
    while (!_pending.empty() && _pending.front().timestamp <= now)
    {
        queue.Push(_pending.front());
        _pending.pop_front();
    }
    // Runs ahead of the early return below because a field can be erased while the rest of a
    // number is still being written.
    NoticeErasing();
    if (!_pending.empty())
        return;
    // The waiting phases ignore `_notBefore`: they watch for their outcome on every call. Only a
    // fresh look is held back by it.
    if (_phase == Phase::AwaitVerdict)
        JudgeAttempt(now);
    else if (_phase == Phase::AwaitPrivacy)
    {
        // The button's disappearance is the proof that the tap was taken. Until then the robot
        // stays in this phase and does not tap again.
        if (!FindSelectable(HyperCasual::kPrivacyAcceptButtonName))
        {
            Log::Info("autoplay privacy accepted");
            _phase = Phase::Look;
        }
    }
    else if (now >= _notBefore)
        Look(now);
}

// True from a LookAt method means that its screen has the turn, even if it queued nothing and is
// just waiting. The order matters: things that open over others are asked first, so that a tap is
// not aimed at a screen lying underneath.
void Autoplay::Look(double now)
{
    // Comes first so that the result of a purchase tap is read before LookAtShop can overwrite the
    // remembered name.
    NoticePurchase();
    if (LookAtAd(now) || LookAtGate(now) || LookAtCrossPromo(now) || LookAtPrivacy(now) || _tutorial.Look(*this, now)
        || LookAtGift(now) || LookAtCompleted(now)
        || LookAtExam(now))
        return;
    if (_options.shop && LookAtShop(now))
        return;
    LookAtMainScreen(now);
}

bool Autoplay::LookAtPrivacy(double now)
{
    // Accept is tried before the toggle, so a box that is already ticked is not tapped a second
    // time and cleared.
    if (Selectable* accept = FindSelectable(HyperCasual::kPrivacyAcceptButtonName))
    {
        Tap(accept->transform(), now + kSettleSeconds);
        _phase = Phase::AwaitPrivacy;
        return true;
    }
    // The accept button shows once the parent's box is ticked.
    if (Selectable* agree = FindSelectable(HyperCasual::kPrivacyToggleName))
    {
        Tap(agree->transform(), now + kSettleSeconds);
        // Leaves time for the accept button to appear. Looking again too soon would find just the
        // toggle and flip it back.
        _notBefore = now + 2.0 * kSettleSeconds;
        return true;
    }
    return false;
}

bool Autoplay::LookAtGift(double now)
{
    PanelGift* gift = Object::FindObjectOfType<PanelGift>();
    if (gift && gift->content && gift->content->activeInHierarchy() && gift->collectButton)
    {
        // The collect button is tapped twice over two looks: first to open the gift, then to take
        // it. What the gift holds is noted on the first pass and logged on the second; clearing
        // the note keeps a repeated tap from logging it again.
        if (!gift->IsGiftOpened())
        {
            const DecoUIItem* deco = gift->CurrentGift();
            _giftLog = deco ? "kind=deco name=" + deco->pictureName : std::string("kind=star name=star");
        }
        else if (!_giftLog.empty())
        {
            Log::Info("autoplay gift collected " + _giftLog);
            _giftLog.clear();
        }
        Tap(gift->collectButton->transform(), now + kSettleSeconds);
        _notBefore = now + 4.0 * kSettleSeconds;
        return true;
    }
    // A decoration gift shows the aquarium, over the lessons: back to them.
    PanelPets* pets = Object::FindObjectOfType<PanelPets>();
    if (pets && pets->isActiveAndEnabled() && pets->backButton)
    {
        // With the aquarium open, this call is the shop's chance to act, because the method
        // returns true either way and Look does not get as far as its own LookAtShop.
        if (_options.shop && LookAtShop(now))
            return true;
        Tap(pets->backButton->transform(), now + kSettleSeconds);
        _notBefore = now + 3.0 * kSettleSeconds;
        return true;
    }
    return false;
}

// Checks in the saved settings whether the last purchase tap worked. The remembered name is
// cleared in both cases, so a failed purchase is not logged and the shop is free to try again.
void Autoplay::NoticePurchase()
{
    if (_boughtName.empty())
        return;
    // A brush is saved under its bare name, a decoration under the purchase prefix followed by its
    // name.
    const bool owned = _boughtKind == "brush"
        ? SettingsStore::Current().GetInt(_boughtName, 0) == 1
        : SettingsStore::Current().GetInt(std::string(DecoUIItem::PREFIX_PURCHASED) + _boughtName, 0) == 1;
    // The turn passes to the other kind only after a purchase that went through: a bought brush
    // makes it the decorations' turn, a bought decoration the brushes'. A failed tap leaves the
    // turn as it was.
    if (owned)
        _brushTurn = _boughtKind != "brush";
    if (owned)
        Log::Info("autoplay bought " + _boughtKind + "=" + _boughtName + " stars=" + Digits(_starsBefore) + "->"
            + Digits(SettingsStore::Current().GetInt(SaveKeys::TotalStars, 0)));
    _boughtName.clear();
}

// Takes one step towards a purchase per call: open the right tab, show the right category, or tap
// the item. Later looks carry on from whatever is then on screen. Returns false when there is
// nothing to buy or the way to it is not on screen, which lets the caller move on.
bool Autoplay::LookAtShop(double now)
{
    const int stars = SettingsStore::Current().GetInt(SaveKeys::TotalStars, 0);
    // The cheapest locked brush (all cost the same: the first locked one).
    PanelBrush* brushes = Object::FindObjectOfType<PanelBrush>(true);
    const Material* brush = nullptr;
    if (brushes)
        for (const Material& candidate : brushes->brushes)
            if (!brush && !brushes->IsBrushUnlocked(candidate))
                brush = &candidate;
    // Brushes and decorations take turns, so cheap decorations do not eat every star.
    const bool brushWanted = brush && stars >= PanelBrush::kBrushPrice && _brushTurn;
    FooterMenu* footer = Object::FindObjectOfType<FooterMenu>();
    // A tab of the main screen's bar, when it shows.
    const auto tabButton = [footer](int index) -> Button* {
        if (!footer || static_cast<int>(footer->footerCategories.size()) <= index)
            return nullptr;
        Button* tab = footer->footerCategories[static_cast<std::size_t>(index)].button.get();
        return tab && Shown(tab->gameObject()) ? tab : nullptr;
    };
    if (brushes && brushes->isActiveAndEnabled())
    {
        // Done buying: back to the lessons by their tab.
        Selectable* target = brushWanted ? FindSelectable("Brush " + brush->name) : tabButton(MainScreen::kLessonsTab);
        if (!target)
            return false;
        if (brushWanted)
        {
            // Remembered before the tap so that NoticePurchase can compare on the next look and
            // log the balance before and after.
            _boughtKind = "brush";
            _boughtName = brush->name;
            _starsBefore = stars;
        }
        Tap(target->transform(), now + kSettleSeconds);
        _notBefore = now + 3.0 * kSettleSeconds;
        return true;
    }
    if (brushWanted)
        if (Button* open = tabButton(MainScreen::kBrushesTab))
        {
            Tap(open->transform(), now + kSettleSeconds);
            _notBefore = now + 3.0 * kSettleSeconds;
            return true;
        }

    // The cheapest decoration bought with stars that the balance covers.
    PanelPets* pets = Object::FindObjectOfType<PanelPets>(true);
    if (!pets)
        return false;
    DecoUIItem* deco = nullptr;
    // Skips items unlocked by video, items already owned and those beyond the balance. With 50
    // stars and prices 80, 40 and 30, the 30 one is chosen; on equal prices the first one found
    // stays.
    for (DecoUIItem* candidate : pets->DecoItems())
        if (!candidate->unlockWithVideo && !candidate->IsItemPurchased() && candidate->priceInStars <= stars
            && (!deco || candidate->priceInStars < deco->priceInStars))
            deco = candidate;
    // On the brushes' turn no decoration is bought even if one is affordable, so stars can add up
    // to the price of a brush. Once every brush is unlocked `brush` is null and decorations go on
    // without taking turns.
    if (!deco || (brush && _brushTurn))
        return false; // the aquarium, if open, is left by LookAtGift
    if (!pets->isActiveAndEnabled())
    {
        Button* tab = tabButton(MainScreen::kPetsTab);
        if (!tab)
            return false;
        Tap(tab->transform(), now + kSettleSeconds);
        _notBefore = now + 3.0 * kSettleSeconds;
        return true;
    }
    Button* button = deco->button.get();
    if (!button)
        return false;
    if (!Shown(button->gameObject()))
    {
        // Its page is hidden: the page's category tab first.
        for (std::size_t c = 0; c < pets->decoCategories.size(); ++c)
            if (GameObject* page = pets->decoCategories[c].get(); page && IsUnder(deco->gameObject(), page))
                if (Selectable* tab = FindSelectable("Category " + Digits(static_cast<int>(c))))
                {
                    Tap(tab->transform(), now + kSettleSeconds);
                    _notBefore = now + 2.0 * kSettleSeconds;
                    return true;
                }
        return false;
    }
    _boughtKind = "deco";
    _boughtName = deco->pictureName;
    _starsBefore = stars;
    Tap(button->transform(), now + kSettleSeconds);
    _notBefore = now + 3.0 * kSettleSeconds;
    return true;
}

// Handles the screen after an exam: logs the result once, may ask for the video, then continues.
// It returns true as long as the panel is open, so nothing behind it is touched.
bool Autoplay::LookAtCompleted(double now)
{
    PanelCompleted* completed = Object::FindObjectOfType<PanelCompleted>();
    if (!completed || !completed->isActiveAndEnabled())
    {
        // Both flags belong to one showing of the panel, so they are cleared while it is closed
        // and the next exam starts afresh.
        _completedLogged = false;
        _doubleAsked = false;
        return false;
    }
    if (!_completedLogged && completed->LessonInfo)
    {
        _completedLogged = true;
        // LookAtMainScreen uses this to pick the following lesson once all are complete.
        _lastLesson = completed->LessonInfo->uniqueId;
        Log::Info("autoplay exam done lesson=" + _lastLesson + " stars=" + Digits(completed->LessonInfo->Stars())
            + " total_stars=" + Digits(SettingsStore::Current().GetInt(SaveKeys::TotalStars, 0)));
    }
    // A child watches the offered video for double stars, once per finished exam.
    Button* twice = completed->doubleCoinsButton.get();
    // The offer waits until the continue button shows too. After the video the panel is looked at
    // again, and the flag set here sends the robot on to continue.
    if (!_doubleAsked && twice && Shown(twice->gameObject()) && twice->IsInteractable()
        && Shown(completed->continueButton.get()))
    {
        _doubleAsked = true;
        Tap(twice->transform(), now + kSettleSeconds);
        _notBefore = now + 4.0 * kSettleSeconds;
        return true;
    }
    if (Shown(completed->continueButton.get()))
    {
        Tap(completed->continueButton->transform(), now + kSettleSeconds);
        _notBefore = now + 3.0 * kSettleSeconds;
        // The search for the next lesson button gets its full number of scroll drags again.
        _scrolls = 0;
    }
    return true;
}

// Answers the current question, or waits while the page is busy. The checks run from "not ready"
// to "ready": popups, the page animation, drawing in progress, the overlay, a question that cannot
// be written, too many attempts, fields not yet wiped. Only then is an attempt written, stored and
// handed to JudgeAttempt through the phase.
bool Autoplay::LookAtExam(double now)
{
    MathExams* exams = Object::FindObjectOfType<MathExams>();
    if (!exams || !exams->isActiveAndEnabled() || !exams->LessonInfo)
        return false;
    if (exams->ExamCompleted())
        return true; // the completed screen comes 1.2 s later
    const MessagePopupWithEmojis* correct = exams->panelCorrect.get();
    const MessagePopupWithEmojis* wrong = exams->panelWrong.get();
    // A new judgement is told by a popup appearing, so the last one must have gone.
    if ((correct && correct->IsShown()) || (wrong && wrong->IsShown()))
        return true;
    // The notebook's next-question animation holds the skip button; wait for it.
    Button* skip = exams->skipButton.get();
    if (skip && Shown(skip->gameObject()) && !skip->interactable)
        return true;

    std::vector<RecognizeNumber*> fields;
    for (const Ref<RecognizeNumber>& field : exams->numbers())
        if (field && field->isActiveAndEnabled())
            fields.push_back(field.get());
    // A field still being drawn in has not given its number yet, so a new attempt would mix with
    // the old one.
    for (const RecognizeNumber* field : fields)
        if (field->IsDrawing())
            return true;

    const std::string lesson = exams->LessonInfo->uniqueId;
    const int question = exams->currentTask();
    // The lesson is compared as well, because two lessons can be at the same question number and
    // the counters must not carry over from one to the other.
    if (question != _questionOfAttempts || lesson != _attempt.lesson)
    {
        _questionOfAttempts = question;
        _attemptsOnQuestion = 0;
        _mistakeMadeOnQuestion = false;
        _lastUnread = false;
    }
    if (LookAtLetsLearn(*exams, now))
        return true;
    const int expected = exams->expectedResult();
    // Without writing fields, the page may still be one answered by tapping. This comes before the
    // check below, which would otherwise skip the question for lack of fields.
    if (fields.empty())
        if (auto* tapPage = dynamic_cast<FiguresTapAnswerExamLayout*>(exams->activeLayout()))
            return TapAnswer(*tapPage, lesson, question, expected, now);
    const int digits = static_cast<int>(Digits(expected).size());
    // The number must fit one digit to a field: 42 needs two fields, so a single one is not
    // enough. A negative number is refused because its minus sign has no stroke samples.
    if (fields.empty() || digits > static_cast<int>(fields.size()) || expected < 0)
    {
        Warn("autoplay cannot write " + Digits(expected) + " into " + Digits(static_cast<int>(fields.size()))
            + " fields; skipping");
        if (skip && skip->IsInteractable())
            Tap(skip->transform(), now + kSettleSeconds);
        _notBefore = now + 2.0 * kSettleSeconds;
        return true;
    }
    // The counter grows in JudgeAttempt with wrong or unread answers that were not deliberate. It
    // starts again at zero when skip is tapped; while the skip button is not usable the robot just
    // looks again later.
    if (_attemptsOnQuestion >= kMaxAttempts)
    {
        if (skip && skip->IsInteractable())
        {
            Log::Info("autoplay skip lesson=" + lesson + " question=" + Digits(question));
            Tap(skip->transform(), now + kSettleSeconds);
            _attemptsOnQuestion = 0;
        }
        _notBefore = now + 2.0 * kSettleSeconds;
        return true;
    }

    // A fresh attempt waits until the fields of the last answer were wiped. After an unread
    // attempt nothing wipes them: the whole number is written again (a finger on a field
    // hides its old number, and the next field is touched before the last one casts).
    bool anyNumber = false;
    for (const RecognizeNumber* field : fields)
        anyNumber |= field->hasCurrentNumber();
    if (anyNumber && !_lastUnread)
    {
        _notBefore = now + 0.1;
        return true;
    }

    Attempt attempt;
    attempt.lesson = lesson;
    attempt.question = question;
    attempt.expected = expected;
    attempt.wrote = expected;
    // At most one deliberate mistake per question, so it cannot block progress. The generator is
    // drawn from only if mistakes are enabled and none was made here yet; with a share of 0.25 a
    // draw of 0.1 makes a mistake and 0.6 does not.
    if (!_mistakeMadeOnQuestion && _options.mistakes > 0.0 && static_cast<double>(_random.Value()) < _options.mistakes)
    {
        attempt.wrote = WrongNumber(expected);
        attempt.deliberate = true;
        _mistakeMadeOnQuestion = true;
    }
    // Only the first fields are used: with three fields and 42 expected, the row is the first two.
    // WrongNumber keeps the digit count, so a mistake fits the same row.
    const std::vector<RecognizeNumber*> row(fields.begin(), fields.begin() + digits);
    const double lastUp = Write(attempt.wrote, row, now + kSettleSeconds);
    // Counted from the end of the last stroke, so a long number does not use up the waiting time
    // while it is being written.
    attempt.deadline = lastUp + kVerdictWaitSeconds;
    _attempt = attempt;
    _phase = Phase::AwaitVerdict;
    return true;
}

// Returns true in every case. When the expected number is not among the usable buttons and no
// mistake is made, it stores no attempt and tries again shortly.
bool Autoplay::TapAnswer(FiguresTapAnswerExamLayout& page, const std::string& lesson, int question, int expected,
    double now)
{
    // The page shows numbered buttons: the robot reads them and taps the expected number (or,
    // for a deliberate mistake, another one still shown).
    std::vector<std::pair<Button*, int>> shown;
    // Button and label are paired by index, so the loop ends with the shorter list.
    for (std::size_t i = 0; i < page.tapAnswerButtons.size() && i < page.tapAnswerTexts.size(); ++i)
    {
        Button* button = page.tapAnswerButtons[i].get();
        const Text* label = page.tapAnswerTexts[i].get();
        if (!button || !label || !button->IsInteractable())
            continue;
        const std::string& text = label->text;
        // The check for empty text is needed because all_of is true for an empty range, and stoi
        // throws on an empty string.
        if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            shown.emplace_back(button, std::stoi(text));
    }
    Attempt attempt;
    attempt.lesson = lesson;
    attempt.question = question;
    attempt.expected = expected;
    attempt.wrote = expected;
    attempt.tapped = true;
    Button* target = nullptr;
    // If several buttons carry the expected number, the last one is tapped.
    for (const auto& [button, number] : shown)
        if (number == expected)
            target = button;
    if (!_mistakeMadeOnQuestion && shown.size() > 1 && _options.mistakes > 0.0
        && static_cast<double>(_random.Value()) < _options.mistakes)
    {
        _mistakeMadeOnQuestion = true;
        std::vector<std::pair<Button*, int>> others;
        for (const auto& entry : shown)
            if (entry.second != expected)
                others.push_back(entry);
        if (!others.empty())
        {
            const auto& pick = others[static_cast<std::size_t>(_random.Range(0, static_cast<int>(others.size())))];
            target = pick.first;
            attempt.wrote = pick.second;
            attempt.deliberate = true;
        }
    }
    if (!target)
    {
        _notBefore = now + 0.1; // the buttons are not up yet
        return true;
    }
    Tap(target->transform(), now + kSettleSeconds);
    attempt.deadline = now + kSettleSeconds + kVerdictWaitSeconds;
    _attempt = attempt;
    _phase = Phase::AwaitVerdict;
    return true;
}

// Returns false when the page is of another kind or its overlay is closed, and LookAtExam goes on
// to write. While the overlay is open it would take the strokes meant for the fields, so it is
// dismissed first.
bool Autoplay::LookAtLetsLearn(MathExams& exams, double now)
{
    // The how-to-write page opens under its "let's learn" overlay: a tap anywhere closes it.
    const auto* page = dynamic_cast<const HowToWriteExamLayout*>(exams.activeLayout());
    GameObject* panel = page ? page->letsLearnPanel.get() : nullptr;
    if (!panel || !panel->activeInHierarchy())
        return false;
    Log::Info("autoplay lets learn dismissed");
    Tap(panel->transform(), now + kSettleSeconds);
    _notBefore = now + 2.0 * kSettleSeconds;
    return true;
}

void Autoplay::NoticeErasing()
{
    const auto* page = Object::FindObjectOfType<HowToWriteExamLayout>();
    // The page's running count shows that something was erased since the last call, so the same
    // erasure is not logged on every Feed.
    if (!page || page->erasedCount() == _erasedSeen)
        return;
    _erasedSeen = page->erasedCount();
    const MathExams* exams = page->mathExams.get();
    const std::string lesson = exams && exams->LessonInfo ? exams->LessonInfo->uniqueId : std::string("?");
    Log::Info("autoplay erased lesson=" + lesson + " question=" + Digits(exams ? exams->currentTask() : -1)
        + " field=" + Digits(page->lastErasedField()) + " wrote=" + Digits(page->lastErasedDigit()));
}

// Closing takes two looks: one taps the close button and remembers the kind, place and time shown,
// a later one logs them with the reward's result. While a full-screen ad is up it returns true, so
// nothing below is tapped.
bool Autoplay::LookAtAd(double now)
{
    HyperCasual::AdSystem* ads = HyperCasual::AdSystem::Instance();
    if (_adClosed)
    {
        // A closed video is told once its answer came (at once, or after a late reward's wait).
        if (_adKind == "rewarded" && ads && ads->hasPendingReward())
            return true;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", _adSeconds);
        const bool rewarded = _adKind == "rewarded" && ads && ads->lastRewardAnswer().value_or(false);
        Log::Info("autoplay ad kind=" + _adKind + " place=" + _adPlace + " closed_after=" + seconds
            + " rewarded=" + (rewarded ? "1" : "0"));
        _adClosed = false;
    }
    const std::string_view kind = Sdk::IronSource::FullScreenKind();
    if (kind.empty())
        return false;
    // Interstitials are closed as soon as their button wakes; videos are watched to the end.
    Selectable* close = FindSelectable(Sdk::IronSource::kCloseButtonName);
    if (!close || (kind == "rewarded" && !Sdk::IronSource::VideoFinished()))
        return true;
    _adKind = std::string(kind);
    _adPlace = ads ? ads->shownPlace() : std::string("unknown");
    // Read before the tap, while the ad is still on screen.
    _adSeconds = Sdk::IronSource::ShownSeconds();
    _adClosed = true;
    Tap(close->transform(), now + 0.1);
    _notBefore = now + kSettleSeconds;
    return true;
}

// While the gate is open the robot answers it and does nothing else. A wrong answer is deliberate
// when no parent is playing.
bool Autoplay::LookAtGate(double now)
{
    ParentalGate* gate = ParentalGate::Find();
    if (!gate || !gate->IsOpen())
        return false;
    // Only a grown-up (`--autoplay-parent`) knows the product; a child taps another number.
    for (int slot = 0; slot < ParentalGate::kAnswerCount; ++slot)
    {
        Button* answer = gate->answerButtons[static_cast<std::size_t>(slot)].get();
        // Comparing the two booleans picks either case with one test. If the first slots offer 12,
        // 15 and 18 and 15 is right, a parent taps the second slot and a child the first.
        if (answer && (gate->offeredAnswer(slot) == gate->expectedAnswer()) == _options.parent)
        {
            Log::Info(std::string("autoplay gate passed=") + (_options.parent ? "1" : "0"));
            Tap(answer->transform(), now + kSettleSeconds);
            _notBefore = now + 3.0 * kSettleSeconds;
            return true;
        }
    }
    return true;
}

bool Autoplay::LookAtCrossPromo(double now)
{
    HyperCasual::CrossPromoDialog* dialog = HyperCasual::CrossPromoDialog::Instance();
    if (!dialog || !Shown(dialog->bg_cover.get()))
        return false;
    // The bright icon in the middle is what a child taps, unless another popup (a gift) lies
    // over the dialog: that one is answered first.
    Selectable* icon = FindSelectable(HyperCasual::CrossPromoDialog::kIconButtonName);
    // Returning false passes the turn on, so LookAtGift, later in the chain, can deal with the
    // popup on top. Returning true would leave both waiting for each other.
    if (icon && CoveredByAnother(icon->transform(), dialog->bg_cover.get()))
        return false;
    if (icon)
    {
        Tap(icon->transform(), now + kSettleSeconds);
        _notBefore = now + 3.0 * kSettleSeconds;
    }
    // Also reached when the dialog is up but its icon is not usable yet; the robot then waits.
    return true;
}

// Decides how the stored attempt ended, or returns without a verdict so that Feed asks again. Any
// verdict sends the robot back to looking.
void Autoplay::JudgeAttempt(double now)
{
    MathExams* exams = Object::FindObjectOfType<MathExams>();
    const char* verdict = nullptr;
    if (!exams || !exams->isActiveAndEnabled())
        verdict = "unread";
    else if ((exams->panelCorrect && exams->panelCorrect->IsShown()) || exams->currentTask() != _attempt.question
        || exams->ExamCompleted())
        verdict = "correct";
    else if (exams->panelWrong && exams->panelWrong->IsShown())
        verdict = "wrong";
    else if (now >= _attempt.deadline)
        verdict = "unread";
    if (!verdict)
        return;

    Log::Info("autoplay answer lesson=" + _attempt.lesson + " question=" + Digits(_attempt.question) + " expected="
        + Digits(_attempt.expected) + " wrote=" + (_attempt.tapped ? "tap:" : "")
        + Digits(_attempt.wrote) + " verdict=" + verdict);
    const std::string_view v = verdict;
    // LookAtExam relies on this: after an unread answer it writes over the old numbers at once,
    // after a wrong one it waits until the fields are wiped.
    _lastUnread = v == "unread";
    if (v == "correct")
        _attemptsOnQuestion = 0;
    else if (!_attempt.deliberate)
        ++_attemptsOnQuestion;
    _phase = Phase::Look;
    _notBefore = now + 0.1;
}

// Picks a lesson and takes one step towards it per call: unfold its section, scroll, or tap. It is
// last in the chain, so it runs when no other screen claimed the turn.
void Autoplay::LookAtMainScreen(double now)
{
    // Lessons of folded sections are inactive: look at every lesson button.
    std::vector<LessonInfo*> lessons;
    for (LessonInfo* lesson : Object::FindObjectsOfType<LessonInfo>(true))
        if (lesson->gameObject()->name.rfind(kLessonButtonPrefix, 0) == 0)
            lessons.push_back(lesson);
    if (lessons.empty())
        return;
    // None named: the first lesson not yet complete today, in main-screen order; once every
    // lesson is complete, the one after the lesson played last.
    std::string wanted = _options.lesson;
    for (std::size_t i = 0; wanted.empty() && i < lessons.size(); ++i)
        if (lessons[i]->GetLessonProgress() < 1.0f)
            wanted = lessons[i]->uniqueId;
    if (wanted.empty())
    {
        // The remainder wraps the end of the list to its start: with 3 lessons and the last one
        // just played, (2 + 1) % 3 gives 0. If no lesson has been played yet, the first one is
        // taken.
        std::size_t next = 0;
        for (std::size_t i = 0; i < lessons.size(); ++i)
            if (lessons[i]->uniqueId == _lastLesson)
                next = (i + 1) % lessons.size();
        wanted = lessons[next]->uniqueId;
    }
    LessonInfo* target = nullptr;
    for (LessonInfo* lesson : lessons)
        if (lesson->uniqueId == wanted)
            target = lesson;
    if (!target)
    {
        Warn("autoplay: no lesson \"" + wanted + "\" on the main screen");
        return;
    }
    // Tap fixes its point when it is queued, so a button that is still moving could be missed.
    if (FoldButton::isFoldingAnimationPlaying)
        return;
    Button* button = target->GetComponent<Button>();
    if (!button)
        return;
    // A folded section shows only its header: unfold it first.
    FoldButton* section = target->gameObject()->GetComponentInParent<FoldButton>(true);
    if (section && section->IsFolded() && section->foldButton)
    {
        // The wait covers the tap and the unfolding animation; the lesson button itself is looked
        // for on a later call.
        if (PressWhenInView(*section->foldButton, now))
            _notBefore = now + kSettleSeconds + FoldButton::kFoldSeconds + 0.3;
        return;
    }
    if (PressWhenInView(*button, now))
    {
        Log::Info("autoplay tap lesson=" + target->uniqueId);
        _notBefore = now + 4.0 * kSettleSeconds;
    }
}

// True means that a tap was queued. False can also mean that a scroll drag was queued instead, in
// which case the next look checks the position again. A button outside any lesson list is tapped
// where it is.
bool Autoplay::PressWhenInView(Button& button, double now)
{
    if (!button.IsInteractable())
        return false;
    // The scroll list that holds the button, if any.
    GameObject* list = button.gameObject()->parent();
    while (list && list->name != kLessonListName)
        list = list->parent();
    const Vector2 middle = Centre(button.transform());
    if (list && !InsideView(list->transform(), middle))
    {
        if (_scrolls >= kMaxScrolls)
        {
            Warn("autoplay: cannot scroll " + button.gameObject()->name + " into view");
            return false;
        }
        ++_scrolls;
        // The transformed unit vector turns list units into window pixels: a list 1000 units high
        // at scale 0.5 gives a step of 200 pixels, dragged from 100 below the middle to 100 above
        // it, or the other way round.
        const Vector2 listMiddle = Centre(list->transform());
        const float step = list->transform().rect().height * kScrollShare
            * list->transform().localToWorldMatrix().MultiplyVector(Vector2{0.0f, 1.0f}).y;
        // Below the view: push the content up; above it: pull it down.
        const float direction = middle.y < listMiddle.y ? 1.0f : -1.0f;
        Drag(listMiddle - Vector2{0.0f, direction * step * 0.5f}, listMiddle + Vector2{0.0f, direction * step * 0.5f},
            now + kSettleSeconds, 0.4);
        // The drag takes about 0.45 s, which leaves the list time to come to rest before its
        // buttons are measured again.
        _notBefore = now + kSettleSeconds + 1.2;
        return false;
    }
    _scrolls = 0;
    Tap(button.transform(), now + kSettleSeconds);
    return true;
}

// Writes the digits from left to right, one to a field, and returns the time of the last finger
// lift, from which the caller sets its deadline. Digits beyond the last field would be dropped, so
// callers check the length first.
double Autoplay::Write(int number, const std::vector<RecognizeNumber*>& fields, double start)
{
    const std::string text = Digits(number);
    double t = start;
    double lastUp = start;
    for (std::size_t i = 0; i < text.size() && i < fields.size(); ++i)
    {
        // The drawing area is preferred as the target; a recognizer without one is drawn on
        // directly.
        const RectTransform& rect = fields[i]->glyphDrawInput ? fields[i]->glyphDrawInput->transform()
                                                               : fields[i]->transform();
        lastUp = WriteDigit(text[i] - '0', rect, t);
        t = lastUp + kDigitGapSeconds;
    }
    return lastUp;
}

// Fits a recorded digit into the field and queues its strokes with realistic timing. Successive
// calls for the same digit step through its samples and start over at the end, so repeated digits
// vary.
double Autoplay::WriteDigit(int digit, const RectTransform& field, double start)
{
    auto& list = _samples[static_cast<std::size_t>(digit)];
    std::size_t& next = _nextSample[static_cast<std::size_t>(digit)];
    const AutoplayDigitSample& sample = list[next % list.size()];
    ++next;

    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const auto& stroke : sample.strokes)
        for (const Vector2& p : stroke)
        {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // The digit keeps its shape: its taller side becomes kDigitHeightShare of the field's
    // shorter side, centred in the field (window pixels, y up like the tablet).
    const Rect r = field.rect();
    const Vector2 corner0 = field.localToWorldMatrix().MultiplyPoint(Vector2{r.x, r.y});
    const Vector2 corner1 = field.localToWorldMatrix().MultiplyPoint(Vector2{r.x + r.width, r.y + r.height});
    const Vector2 centre = (corner0 + corner1) * 0.5f;
    // The transform may flip an axis, so the absolute difference is taken to keep the size
    // positive.
    const float side = std::min(std::abs(corner1.x - corner0.x), std::abs(corner1.y - corner0.y));
    // The lower bound of 1 keeps the division below valid for a sample that is a single dot. For a
    // sample 200 wide and 400 high, 400 is the extent and sets the scale for both axes.
    const float extent = std::max({maxX - minX, maxY - minY, 1.0f});
    const float scale = side * kDigitHeightShare / extent;
    const Vector2 sampleCentre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
    // Speed is measured in digit heights per second, so a digit takes equally long in a small and
    // a large field.
    const double speed = kStrokeSpeedHeights * static_cast<double>(side * kDigitHeightShare);

    double t = start;
    for (const auto& stroke : sample.strokes)
    {
        Vector2 previous = centre + (stroke.front() - sampleCentre) * scale;
        Queue(PointerEventType::Down, previous, t);
        for (std::size_t i = 1; i < stroke.size(); ++i)
        {
            const Vector2 point = centre + (stroke[i] - sampleCentre) * scale;
            // Time grows with distance: at 400 pixels per second, a point 20 pixels further on
            // comes 0.05 s later.
            t += static_cast<double>((point - previous).magnitude()) / speed;
            Queue(PointerEventType::Move, point, t);
            previous = point;
        }
        // Puts the lift slightly after the last point, so a stroke of one point still has a press
        // of some length.
        t += 1.0 / 60.0;
        Queue(PointerEventType::Up, previous, t);
        t += kStrokeGapSeconds;
    }
    // The loop adds a gap after the last stroke too; taking it off gives the time of the final
    // lift.
    return t - kStrokeGapSeconds;
}

// Queues a press and, 0.08 s later, a release at the middle of the rect. The position is read now,
// not at `at`, so the target must stay where it is until then.
void Autoplay::Tap(const RectTransform& rect, double at)
{
    const Vector2 middle = Centre(rect);
    Queue(PointerEventType::Down, middle, at);
    Queue(PointerEventType::Up, middle, at + 0.08);
}

void Autoplay::Drag(Vector2 from, Vector2 to, double start, double seconds)
{
    constexpr int kSteps = 12;
    Queue(PointerEventType::Down, from, start);
    // Counts up to and including kSteps, so the last move lands exactly on `to`. The finger then
    // rests there for 0.05 s before it lifts.
    for (int i = 1; i <= kSteps; ++i)
    {
        const float f = static_cast<float>(i) / kSteps;
        Queue(PointerEventType::Move, from + (to - from) * f, start + seconds * f);
    }
    Queue(PointerEventType::Up, to, start + seconds + 0.05);
}

// Appends without sorting. Feed sends events from the front, so callers must add them with times
// that do not go back.
void Autoplay::Queue(PointerEventType type, Vector2 point, double at)
{
    PointerEvent event;
    event.type = type;
    event.button = PointerButton::Primary;
    event.x = point.x;
    event.y = point.y;
    event.timestamp = at;
    _pending.push_back(event);
}

// Looks repeat many times a second with the same outcome, so each distinct message is logged once
// per run.
void Autoplay::Warn(const std::string& why)
{
    if (std::find(_warned.begin(), _warned.end(), why) != _warned.end())
        return;
    _warned.push_back(why);
    Log::Warning(why);
}

// Draws until the number differs from the expected one, keeping its digit count. The upper bound
// is exclusive: 7 is replaced from 0 to 9, 42 from 10 to 99. One digit needs its own lower bound,
// as 10 to the power 0 would leave out zero.
int Autoplay::WrongNumber(int expected)
{
    const int digits = static_cast<int>(Digits(expected).size());
    const int low = digits == 1 ? 0 : static_cast<int>(std::pow(10, digits - 1));
    const int high = static_cast<int>(std::pow(10, digits));
    int wrong = expected;
    while (wrong == expected)
        wrong = _random.Range(low, high);
    return wrong;
}
