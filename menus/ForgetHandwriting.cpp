/*
 * Leads from a button through the parental gate and a confirmation panel to erasing the stored
 * handwriting. Each stage is started by the callback of the one before, and only OnForgetConfirmed
 * touches the store. It also starts a countdown that Update uses to restore the button's word.
 */
#include "menus/ForgetHandwriting.h"

#include "exams/PersonalHandwriting.h"
#include "menus/ParentalGate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/log/Log.h"

void ForgetHandwriting::Start()
{
    // Listeners hold a Ref instead of a bare pointer and test it when called, so a click after
    // this component is gone does nothing.
    Ref<ForgetHandwriting> self(this);
    const auto bind = [&self](const Ref<Button>& target, void (ForgetHandwriting::*handler)()) {
        if (Button* b = target.get())
            b->onClick.AddListener([self, handler] {
                if (self)
                    (self.get()->*handler)();
            });
    };
    bind(button, &ForgetHandwriting::OnPressed);
    bind(forgetButton, &ForgetHandwriting::OnForgetConfirmed);
    bind(keepButton, &ForgetHandwriting::OnKept);
    if (GameObject* panel = confirmPanel.get())
        panel->SetActive(false);
}

void ForgetHandwriting::OnPressed()
{
    // Without a gate the request ends here: the panel stays closed and nothing is erased.
    ParentalGate* gate = ParentalGate::Find();
    if (!gate)
    {
        Log::Warning("Settings: no parental gate; the learned handwriting is kept");
        return;
    }
    Ref<ForgetHandwriting> self(this);
    // The answer may come after this screen has gone, so both the component and its panel are
    // checked again.
    gate->Ask([self] {
        if (self && self->confirmPanel)
            self->confirmPanel->SetActive(true);
    });
}

void ForgetHandwriting::OnForgetConfirmed()
{
    if (GameObject* panel = confirmPanel.get())
        panel->SetActive(false);
    PersonalHandwriting& store = handwriting ? *handwriting : PersonalHandwriting::Shared();
    store.Forget();
    Log::Info("Settings: the learned handwriting was forgotten");
    if (Text* text = word.get())
        text->text = kDoneWord;
    _doneSeconds = kDoneSeconds;
}

void ForgetHandwriting::OnKept()
{
    if (GameObject* panel = confirmPanel.get())
        panel->SetActive(false);
}

void ForgetHandwriting::OnDisable()
{
    // Closes the panel itself, so it is not still open when the screen returns.
    OnKept();
}

bool ForgetHandwriting::IsConfirming() const
{
    const GameObject* panel = confirmPanel.get();
    return panel && panel->activeInHierarchy();
}

void ForgetHandwriting::Update()
{
    if (_doneSeconds <= 0.0f)
        return;
    // Unscaled time keeps the countdown running while game time is paused. The word is restored
    // once, on the frame that crosses zero.
    _doneSeconds -= Time::unscaledDeltaTime();
    if (_doneSeconds <= 0.0f)
        if (Text* text = word.get())
            text->text = kButtonWord;
}
