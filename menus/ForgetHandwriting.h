#pragma once
/// The settings screen's "forget handwriting" button: a grown-up passes the parental gate,
/// confirms on a small panel, and the drawings the game learned from the child are forgotten
/// (the personal templates file removed). The button's word then says so for a few seconds.
/// Main thread only.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Button;
class GameObject;
class PersonalHandwriting;
class Text;

class ForgetHandwriting : public ComponentOf<ForgetHandwriting>
{
public:
    static constexpr const char* kButtonWord = "Forget handwriting";
    static constexpr const char* kDoneWord = "Handwriting forgotten";
    static constexpr const char* kQuestion =
        "Forget the handwriting Inkfish Math has learned from your child? It learns again as they write.";
    /// How long the button says it is done.
    static constexpr float kDoneSeconds = 3.0f;

    /// Authored: the button, its word, and the confirmation panel with its two buttons.
    Ref<Button> button;
    Ref<Text> word;
    Ref<GameObject> confirmPanel;
    Ref<Button> forgetButton;
    Ref<Button> keepButton;
    /// The store that is forgotten; null means the game's (PersonalHandwriting::Shared()).
    PersonalHandwriting* handwriting = nullptr;

    /// The button's handler: asks the gate, which shows the confirmation once passed.
    void OnPressed();
    /// The confirmation's handlers.
    void OnForgetConfirmed();
    void OnKept();

    bool IsConfirming() const;

protected:
    /// Binds the buttons (the authored references are set by then).
    void Start() override;
    /// Leaving the screen drops an open question.
    void OnDisable() override;
    void Update() override;

private:
    float _doneSeconds = 0.0f;
};
