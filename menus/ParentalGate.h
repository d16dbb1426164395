#pragma once
/// ParentalGate: the small panel every link out of the game passes. It asks a
/// multiplication written in words ("What is seven times eight?") that a young
/// child cannot read or work out and a grown-up answers at a glance, offered as
/// four numbers to tap. The right number runs what waited behind the gate; a
/// wrong one, the close button or a tap beside the card closes the panel.
/// Every opening asks a new question.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Button;
class GameObject;
class Text;

class ParentalGate : public ComponentOf<ParentalGate>
{
public:
    static constexpr int kAnswerCount = 4;
    /// Factors are drawn from this range (inclusive): products from 12 to 81.
    static constexpr int kSmallestFactor = 3;
    static constexpr int kLargestFactor = 9;

    /// Authored: the question line and the answer buttons with their labels.
    Ref<Text> questionText;
    std::array<Ref<Button>, kAnswerCount> answerButtons;
    std::array<Ref<Text>, kAnswerCount> answerTexts;

    /// Shows the panel (over everything else on its canvas) with a new
    /// question; `onPassed` runs once if the right number is tapped. A gate
    /// already open is asked anew and forgets its earlier action.
    void Ask(std::function<void()> onPassed);
    /// Ask, and open `address` (mailto:, http: or https:) in the system
    /// opener once passed. An address of another kind is refused at once
    /// with a warning and the gate is not shown; returns whether it was.
    bool AskToOpen(std::string address);
    /// Hides the panel; the waiting action is dropped.
    void Close();
    /// The handler of answer button `slot`.
    void OnAnswerPressed(int slot);

    bool IsOpen() const;
    /// The product asked for, and the number each button offers.
    int expectedAnswer() const { return _answer; }
    int offeredAnswer(int slot) const { return _offers.at(static_cast<std::size_t>(slot)); }
    const std::string& question() const { return _question; }

    /// The gate of the running scenes (inactive ones included), or null.
    static ParentalGate* Find();
    /// Opens `address` behind the scene's gate; without a gate nothing opens
    /// (one warning). Returns whether the gate was shown.
    static bool OpenBehindGate(std::string address);
    /// Builds the panel, hidden, as the last child of `canvas` (reference
    /// canvas units 1536 × 2048; the card fits any window shape).
    static ParentalGate* Build(GameObject* canvas);

    /// "seven" for 7 (0 to 20; other numbers in digits).
    static std::string NumberWord(int number);

private:
    void NewQuestion();

    std::function<void()> _onPassed;
    std::string _question;
    int _answer = 0;
    std::array<int, kAnswerCount> _offers{};
};
