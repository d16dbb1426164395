/*
 * Puts a multiplication question in front of an action and runs the action only when the matching
 * one of four numbers is tapped. Build lays out the hidden panel once and wires its buttons; Ask
 * then draws a question, stores the action and activates the panel. The waiting action lives in
 * _onPassed, and answering, closing or asking again takes it out of there. For links,
 * OpenBehindGate finds the gate in the scene and passes the address to AskToOpen, which checks its
 * kind before asking.
 */
#include "menus/ParentalGate.h"

#include <algorithm>
#include <vector>

#include "exams/Palette.h"
#include "menus/FitInside.h"
#include "menus/internal/MenuPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/engine/util/Random.h"
#include "platform/engine/util/WebUrl.h"
#include "platform/log/Log.h"
#include "platform/system/Application.h"

namespace
{
using MenuPieces::AddLabel;
using MenuPieces::AddPicture;
using MenuPieces::Placed;
using MenuPieces::Stretched;

constexpr std::string_view kScreen = "Parental gate";

// Reference-canvas units; positions from the card's centre.
constexpr Vector2 kCardSize{1240.0f, 1180.0f};
/// The card with room around it, the size FitInside keeps inside the window.
constexpr Vector2 kCardDesign{1340.0f, 1280.0f};
constexpr float kTitleY = 430.0f;
constexpr float kQuestionY = 230.0f;
constexpr Vector2 kAnswerSize{460.0f, 220.0f};
// Buttons 460 wide centred at -260 and 260 leave a gap of 60 between the columns; the rows, 270
// apart and 220 high, leave 50. Change the size and these positions together.
constexpr float kAnswerColumnX = 260.0f;
constexpr float kAnswerTopY = -90.0f;
constexpr float kAnswerBottomY = -360.0f;
constexpr float kCloseSide = 150.0f;

constexpr Color kDim = Color::FromBytes(6, 24, 48, 170);
constexpr Color kInk = Color::FromBytes(11, 57, 84);
constexpr Color kCardColour = Palette::kPaper;
constexpr Color kAnswerColour = Color::FromBytes(255, 209, 102);

// Changes only an ASCII lower-case first letter; an empty text, or one that already starts with a
// capital, comes back as it was.
std::string Capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}
} // namespace

std::string ParentalGate::NumberWord(int number)
{
    static constexpr std::array<const char*, 21> kWords = {"zero", "one", "two", "three", "four", "five", "six",
        "seven", "eight", "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
        "seventeen", "eighteen", "nineteen", "twenty"};
    // The check comes before the cast to an unsigned index, where a negative number would turn
    // into a huge one.
    if (number < 0 || number >= static_cast<int>(kWords.size()))
        return std::to_string(number);
    return kWords[static_cast<std::size_t>(number)];
}

void ParentalGate::NewQuestion()
{
    // Starts as 0, which no product of the factors can equal, so the first question accepts its
    // first draw.
    const int previous = _answer;
    int a = 0;
    int b = 0;
    // A new question each time: never the product just asked.
    do
    {
        // The upper bound of Range is exclusive, hence the + 1. The loop compares products, not
        // factors: after 3 times 8, a draw of 4 times 6 is also 24 and is drawn again.
        a = Random::Range(kSmallestFactor, kLargestFactor + 1);
        b = Random::Range(kSmallestFactor, kLargestFactor + 1);
    } while (a * b == previous);
    _answer = a * b;
    _question = "What is " + NumberWord(a) + " times " + NumberWord(b) + "?";

    // Wrong offers a grown-up tells apart at once but a guess cannot: neighbouring products.
    std::vector<int> offers = {_answer};
    // For 7 times 8 these are 64, 48, 63, 49, 66 and 46, of which three join the 56.
    const std::array<int, 6> candidates = {(a + 1) * b, (a - 1) * b, a * (b + 1), a * (b - 1), _answer + 10,
        _answer - 10};
    std::vector<int> pool(candidates.begin(), candidates.end());
    while (offers.size() < static_cast<std::size_t>(kAnswerCount) && !pool.empty())
    {
        const auto pick = static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())));
        const int value = pool[pick];
        // Each candidate leaves the pool once tried, whether or not it is used, so the loop ends
        // even if too few are fit to offer.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
        // Equal factors produce the same neighbour twice (4 times 4 gives 20 and 12 two times
        // each), and 3 times 3 less 10 is negative; neither may reach a button.
        if (value > 0 && std::find(offers.begin(), offers.end(), value) == offers.end())
            offers.push_back(value);
    }
    // Fills places the pool could not, counting up from the answer. Even 3 times 3 finds 12, 6 and
    // 19 in the pool, so this matters only if the factors or kAnswerCount change.
    for (int extra = 1; offers.size() < static_cast<std::size_t>(kAnswerCount); ++extra)
        if (std::find(offers.begin(), offers.end(), _answer + extra) == offers.end())
            offers.push_back(_answer + extra);
    // Fisher–Yates, so the right number sits on any button.
    for (std::size_t i = offers.size() - 1; i > 0; --i)
        std::swap(offers[i], offers[static_cast<std::size_t>(Random::Range(0, static_cast<int>(i) + 1))]);
    // Both loops above stop at exactly kAnswerCount offers, which is the length of _offers.
    std::copy(offers.begin(), offers.end(), _offers.begin());

    if (Text* text = questionText.get())
        text->text = Capitalised(_question);
    for (std::size_t i = 0; i < _offers.size(); ++i)
        if (Text* label = answerTexts[i].get())
            label->text = std::to_string(_offers[i]);
}

// The question is written to the labels before the panel becomes active, so the previous one does
// not show. Being the last sibling puts the panel over the rest of its canvas.
void ParentalGate::Ask(std::function<void()> onPassed)
{
    NewQuestion();
    _onPassed = std::move(onPassed);
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
}

bool ParentalGate::AskToOpen(std::string address)
{
    // Checked before Ask, so a refused address leaves a gate that is already open with its
    // question and action untouched.
    if (!Application::IsMailAddress(address) && !WebUrl::IsWebUrl(address))
    {
        Log::Warning("Parental gate: refusing to open \"" + address + "\" (only mailto:, http: and https: addresses)");
        return false;
    }
    // The address is captured by value because the tap comes long after this call has returned.
    Ask([address] { Application::OpenAddress(address); });
    return true;
}

void ParentalGate::Close()
{
    _onPassed = nullptr;
    gameObject()->SetActive(false);
}

void ParentalGate::OnAnswerPressed(int slot)
{
    if (!IsOpen() || slot < 0 || slot >= kAnswerCount)
        return;
    // Close clears _onPassed, so the action is moved out first. It runs after Close, so an action
    // that calls Ask again keeps its new panel open; after a wrong answer it is destroyed without
    // running.
    std::function<void()> passed = std::move(_onPassed);
    const bool right = _offers[static_cast<std::size_t>(slot)] == _answer;
    Close();
    if (right && passed)
        passed();
}

bool ParentalGate::IsOpen() const
{
    // A gate under an inactive parent counts as closed too, and OnAnswerPressed then ignores taps.
    return gameObject()->activeInHierarchy();
}

ParentalGate* ParentalGate::Find()
{
    // The argument includes inactive objects, which is needed because the gate stays inactive
    // until asked.
    return Object::FindObjectOfType<ParentalGate>(true);
}

bool ParentalGate::OpenBehindGate(std::string address)
{
    ParentalGate* gate = Find();
    if (!gate)
    {
        Log::Warning("Parental gate: none in the scene, so \"" + address + "\" stays closed");
        return false;
    }
    return gate->AskToOpen(std::move(address));
}

ParentalGate* ParentalGate::Build(GameObject* canvas)
{
    GameObject* root = Stretched(canvas, "Parental Gate");
    auto* gate = root->AddComponent<ParentalGate>();

    // The dimmed window behind the card catches every tap beside it: it closes the gate.
    GameObject* backdrop = Stretched(root, "Backdrop");
    Image* dim = backdrop->AddComponent<Image>();
    dim->color = kDim;
    auto* outside = backdrop->AddComponent<Button>();
    outside->targetGraphic = dim;
    outside->transition = Selectable::Transition::None;
    outside->onClick.AddListener([gate] { gate->Close(); });

    GameObject* holder = Placed(root, "Card Holder", {0.5f, 0.5f}, {0.0f, 0.0f}, kCardDesign);
    holder->AddComponent<FitInside>()->designSize = kCardDesign;
    GameObject* cardObject = Placed(holder, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
    // The card takes the taps on it, so they do not reach the dim behind.
    AddPicture(cardObject, "pictures/ui/card", kScreen, kCardColour, true);

    AddLabel(Placed(cardObject, "Title", {0.5f, 0.5f}, {0.0f, kTitleY}, {1000.0f, 140.0f}), "For grown-ups", 96,
        TextAnchor::MiddleCenter, kInk, true);
    gate->questionText = AddLabel(Placed(cardObject, "Question", {0.5f, 0.5f}, {0.0f, kQuestionY}, {1100.0f, 200.0f}),
        "", 72, TextAnchor::MiddleCenter, kInk);

    const std::array<Vector2, kAnswerCount> places = {{{-kAnswerColumnX, kAnswerTopY}, {kAnswerColumnX, kAnswerTopY},
        {-kAnswerColumnX, kAnswerBottomY}, {kAnswerColumnX, kAnswerBottomY}}};
    for (int i = 0; i < kAnswerCount; ++i)
    {
        const auto slot = static_cast<std::size_t>(i);
        GameObject* answer = Placed(cardObject, "Answer " + std::to_string(i + 1), {0.5f, 0.5f}, places[slot],
            kAnswerSize);
        Image* face = AddPicture(answer, "pictures/ui/button-yellow", kScreen, kAnswerColour, true);
        auto* button = answer->AddComponent<Button>();
        button->targetGraphic = face;
        // The listener keeps the slot, not a number: the offers change with each question and are
        // looked up at the tap.
        button->onClick.AddListener([gate, i] { gate->OnAnswerPressed(i); });
        gate->answerButtons[slot] = button;
        gate->answerTexts[slot] = AddLabel(Stretched(answer, "Number"), "", 96, TextAnchor::MiddleCenter, kInk, true);
    }

    // Anchored to the card's top right corner: 75 for half the button plus 30 of margin puts its
    // centre 105 in from both edges.
    GameObject* close = Placed(cardObject, "Close", {1.0f, 1.0f}, {-kCloseSide * 0.5f - 30.0f, -kCloseSide * 0.5f - 30.0f},
        {kCloseSide, kCloseSide});
    Image* closeFace = AddPicture(close, "pictures/ui/icon-close", kScreen, Color::FromBytes(231, 111, 81), true);
    auto* closeButton = close->AddComponent<Button>();
    closeButton->targetGraphic = closeFace;
    closeButton->onClick.AddListener([gate] { gate->Close(); });

    root->SetActive(false);
    return gate;
}
