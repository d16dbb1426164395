/*
 * Builds the settings page in code and returns its SettingsPanel with the references filled in.
 * Build makes the card, then the two switch rows, the age row, the support button and the version
 * line, handing each control to the panel, which binds them later in Initialize. Each row's Toggle
 * holds the on or off state, and a SwitchKnob follows it frame by frame. The handwriting button
 * has its own component and a confirmation panel that is added last, over everything else on the
 * card.
 */
#include "menus/SettingsScreen.h"

#include <cmath>

#include "exams/internal/ShapeTextures.h"
#include "exams/Palette.h"
#include "menus/ForgetHandwriting.h"
#include "menus/TabPageCard.h"
#include "menus/SettingsPanel.h"
#include "menus/internal/MenuPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/engine/util/WebUrl.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "platform/system/Application.h"

namespace
{
using MenuPieces::AddLabel;
using MenuPieces::AddPicture;
using MenuPieces::Placed;
using MenuPieces::Stretched;

constexpr std::string_view kScreen = "Settings screen";

// Reference-canvas units, positions from the card's centre (y up).
constexpr Vector2 kRowSize{1180.0f, 210.0f};
// Rows are 210 high, so the 250 between the two switches leaves a gap of 40, while the 280 down to
// the age row leaves 70 for the divider.
constexpr float kSoundRowY = 470.0f;
constexpr float kMusicRowY = 220.0f;
constexpr float kAgeRowY = -60.0f;
constexpr float kSupportY = -400.0f;
/// The two grown-up buttons side by side: support on the left, forgetting the handwriting on the right.
constexpr Vector2 kSupportSize{580.0f, 200.0f};
// Half of 580 is 290, so buttons centred 305 to either side stand 30 apart.
constexpr float kGrownUpX = 305.0f;
constexpr float kIconSide = 150.0f;
constexpr Vector2 kTrackSize{280.0f, 140.0f};
constexpr float kKnobSide = 116.0f;
/// How far the knob sits from the track's centre at either end.
constexpr float kKnobTravel = (kTrackSize.x - kKnobSide) * 0.5f - 12.0f;
/// The knob glides to its end in about a tenth of a second (per-second blend rate).
constexpr float kKnobRate = 18.0f;
constexpr Vector2 kChangeSize{330.0f, 150.0f};

constexpr Color kInk = TabPageCard::kInk;
constexpr Color kTrackOff = Color::FromBytes(196, 205, 214);
constexpr Color kTrackOn = Color::FromBytes(72, 199, 116);
constexpr Color kRowTint = Color::FromBytes(232, 246, 246);
constexpr Color kSupportColour = Palette::kCoral;
constexpr Color kDivider = Color::FromBytes(204, 226, 230);
constexpr Color kChangeColour = Color::FromBytes(255, 209, 102);
constexpr Color kConfirmCard = Palette::kPaper;

/// Moves a switch's knob to the end its toggle shows (the toggle fades the green track).
class SwitchKnob : public ComponentOf<SwitchKnob>
{
public:
    Ref<Toggle> toggle;

protected:
    // A full blend puts the knob straight at its end when the page appears, with no glide from an
    // outdated position.
    void OnEnable() override { Place(1.0f); }
    // At 60 frames a second the blend is 18 / 60 = 0.3 of the remaining way. The cap at 1 keeps a
    // long frame from carrying the knob past its end. Unscaled time keeps it moving while the
    // game's time is paused.
    void Update() override { Place(std::min(1.0f, kKnobRate * Time::unscaledDeltaTime())); }

private:
    void Place(float blend)
    {
        const Toggle* t = toggle.get();
        if (!t)
            return;
        // The ends lie at 70 and -70: (280 - 116) / 2 is 82, less 12 of margin inside the track.
        const float target = t->isOn() ? kKnobTravel : -kKnobTravel;
        Vector2& position = transform().anchoredPosition;
        // From -70 towards 70, a blend of 0.3 moves the knob 42 units to -28, then less with each
        // frame. Such steps only come closer to the end, so the last half unit is jumped.
        position.x += (target - position.x) * blend;
        if (std::abs(target - position.x) < 0.5f)
            position.x = target;
    }
};

/// A whole row is the switch: a child taps anywhere on it.
Toggle* BuildSwitchRow(GameObject* card, ShapeTextures& shapes, std::string name, float y, const char* icon,
    const char* label)
{
    GameObject* row = Placed(card, name + " Switch", {0.5f, 0.5f}, {0.0f, y}, kRowSize);
    Image* face = row->AddComponent<Image>();
    face->color = kRowTint;
    shapes.RoundedRect(face, 70.0f);
    AddPicture(Placed(row, "Icon", {0.0f, 0.5f}, {40.0f + kIconSide * 0.5f, 0.0f}, {kIconSide, kIconSide}), icon,
        kScreen, kInk);
    // The pivot at the left edge makes 240 the start of the text, 50 past the icon's right edge at
    // 190. The label ends at 800, short of the track, which starts at 850 in a row 1180 wide.
    AddLabel(Placed(row, "Label", {0.0f, 0.5f}, {240.0f, 0.0f}, {560.0f, 160.0f}, {0.0f, 0.5f}), label, 84,
        TextAnchor::MiddleLeft, kInk, true);

    GameObject* track = Placed(row, "Track", {1.0f, 0.5f}, {-50.0f - kTrackSize.x * 0.5f, 0.0f}, kTrackSize);
    Image* off = track->AddComponent<Image>();
    off->color = kTrackOff;
    // The track, its green layer and the knob take no taps, so a tap on them reaches the row's
    // face beneath.
    off->raycastTarget = false;
    // A radius of half the height rounds the track into a capsule; the same rule makes the square
    // knob a circle.
    shapes.RoundedRect(off, kTrackSize.y * 0.5f);
    // Lies over the whole grey track as the toggle's graphic, so the grey shows when the toggle
    // fades it out.
    Image* on = Stretched(track, "On")->AddComponent<Image>();
    on->color = kTrackOn;
    on->raycastTarget = false;
    shapes.RoundedRect(on, kTrackSize.y * 0.5f);
    Image* knob = Placed(track, "Knob", {0.5f, 0.5f}, {0.0f, 0.0f}, {kKnobSide, kKnobSide})->AddComponent<Image>();
    knob->color = Color::white();
    knob->raycastTarget = false;
    shapes.RoundedRect(knob, kKnobSide * 0.5f);

    auto* toggle = row->AddComponent<Toggle>();
    toggle->targetGraphic = face;
    toggle->graphic = on;
    knob->gameObject()->AddComponent<SwitchKnob>()->toggle = toggle;
    return toggle;
}
/// The grown-ups' button that forgets the learned handwriting, and its confirmation panel over
/// the whole card.
void BuildForgetHandwriting(GameObject* card, ShapeTextures& shapes)
{
    GameObject* object = Placed(card, "Forget Handwriting", {0.5f, 0.5f}, {kGrownUpX, kSupportY}, kSupportSize);
    Image* face = AddPicture(object, "pictures/ui/button-yellow", kScreen, kChangeColour, true);
    auto* forget = object->AddComponent<ForgetHandwriting>();
    forget->word = AddLabel(Stretched(object, "Label"), ForgetHandwriting::kButtonWord, 56, TextAnchor::MiddleCenter,
        kInk, true);
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = face;
    forget->button = button;

    // Stretched over the card and opaque to taps, it has to come after the rows among the card's
    // children to lie on top of them.
    GameObject* confirm = Stretched(card, "Forget Handwriting Confirm");
    Image* cover = confirm->AddComponent<Image>(); // holds the taps meant for the rows beneath
    cover->color = kConfirmCard;
    shapes.RoundedRect(cover, 90.0f);
    AddLabel(Placed(confirm, "Question", {0.5f, 0.5f}, {0.0f, 200.0f}, {1100.0f, 500.0f}), ForgetHandwriting::kQuestion,
        76, TextAnchor::MiddleCenter, kInk, true);
    // The name is both the object's name and the word on the button, so renaming one changes the
    // other. Both choices are children of the confirmation panel and are hidden and shown with it.
    const auto choice = [&](const char* name, float x, const char* picture, Color colour, Color ink) {
        GameObject* choiceObject = Placed(confirm, name, {0.5f, 0.5f}, {x, -300.0f}, {480.0f, 200.0f});
        Image* choiceFace = AddPicture(choiceObject, picture, kScreen, colour, true);
        AddLabel(Stretched(choiceObject, "Label"), name, 72, TextAnchor::MiddleCenter, ink, true);
        auto* choiceButton = choiceObject->AddComponent<Button>();
        choiceButton->targetGraphic = choiceFace;
        return choiceButton;
    };
    forget->forgetButton = choice("Forget", -280.0f, "pictures/ui/button-coral", kSupportColour, Color::white());
    forget->keepButton = choice("Keep", 280.0f, "pictures/ui/button-yellow", kChangeColour, kInk);
    forget->confirmPanel = confirm;
    // Hidden only after its buttons are built and handed to the component, so the card opens
    // without the question.
    confirm->SetActive(false);
}
} // namespace

std::string SettingsScreen::LoadSupportAddress()
{
    const Expected<std::string> text = Resources::LoadText(kSupportFile);
    if (!text)
    {
        Log::Warning(std::string("Settings: ") + text.Error() + "; support opens " + kDefaultSupportAddress);
        return kDefaultSupportAddress;
    }
    const Expected<JsonValue> document = ParseJson(text.Value(), kSupportFile);
    // A file that does not parse gives an empty address here and falls to the check below, so it
    // shares the warning for an address of the wrong kind.
    const std::string address = document ? Json::GetString(document.Value(), "supportAddress") : std::string();
    // The same test as in ParentalGate::AskToOpen, so an address accepted here is not refused
    // later when the button is pressed.
    if (!Application::IsMailAddress(address) && !WebUrl::IsWebUrl(address))
    {
        Log::Warning(std::string("Settings: ") + kSupportFile + " names no mailto:, http: or https: address; support opens "
            + kDefaultSupportAddress);
        return kDefaultSupportAddress;
    }
    return address;
}

SettingsPanel* SettingsScreen::Build(GameObject* parent, ShapeTextures& shapes)
{
    // Filled in by TabPageCard::Build. The panel component goes on the returned screen object,
    // while the controls are placed on the card.
    GameObject* card = nullptr;
    GameObject* screen = TabPageCard::Build(parent, shapes, "Settings Screen", "Settings", card);

    auto* panel = screen->AddComponent<SettingsPanel>();
    // The panel keeps plain pointers to these shared mixers and does not own them.
    panel->soundsMixed = &AudioMixer::Sounds();
    panel->musicMixer = &AudioMixer::Music();
    panel->supportAddress = LoadSupportAddress();
    panel->soundToggle = BuildSwitchRow(card, shapes, "Sound", kSoundRowY, "pictures/ui/icon-sound", "Sounds");
    panel->musicToggle = BuildSwitchRow(card, shapes, "Music", kMusicRowY, "pictures/ui/icon-music", "Music");

    // The middle of the two rows is (220 - 60) / 2 = 80; less 10, the line sits at 70, between the
    // music row's lower edge at 115 and the age row's upper edge at 45.
    Image* divider = Placed(card, "Divider", {0.5f, 0.5f}, {0.0f, (kMusicRowY + kAgeRowY) * 0.5f - 10.0f},
        {1080.0f, 8.0f})->AddComponent<Image>();
    divider->color = kDivider;
    divider->raycastTarget = false;

    GameObject* ageRow = Placed(card, "Age", {0.5f, 0.5f}, {0.0f, kAgeRowY}, kRowSize);
    AddLabel(Placed(ageRow, "Cake", {0.0f, 0.5f}, {40.0f + kIconSide * 0.5f, 0.0f}, {kIconSide, kIconSide}),
        "\xF0\x9F\x8E\x82", 100, TextAnchor::MiddleCenter, kInk); // 🎂
    // The default age only fills the line until UpdateSettings writes the stored one.
    panel->ageText = AddLabel(Placed(ageRow, "Age Line", {0.0f, 0.5f}, {240.0f, 0.0f}, {560.0f, 160.0f}, {0.0f, 0.5f}),
        SettingsPanel::AgeLine(SettingsPanel::kDefaultAge), 84, TextAnchor::MiddleLeft, kInk, true);
    GameObject* change = Placed(ageRow, "Change Age", {1.0f, 0.5f}, {-50.0f - kChangeSize.x * 0.5f, 0.0f}, kChangeSize);
    Image* changeFace = AddPicture(change, "pictures/ui/button-yellow", kScreen, Color::FromBytes(255, 209, 102), true);
    AddLabel(Stretched(change, "Label"), "Change", 64, TextAnchor::MiddleCenter, kInk, true);
    auto* changeButton = change->AddComponent<Button>();
    changeButton->targetGraphic = changeFace;
    // Initialize hides this button while the panel has no agePanel, and Build sets none.
    panel->editAgeButton = changeButton;

    GameObject* support = Placed(card, "Customer Support", {0.5f, 0.5f}, {-kGrownUpX, kSupportY}, kSupportSize);
    Image* supportFace = AddPicture(support, "pictures/ui/button-coral", kScreen, kSupportColour, true);
    AddLabel(Stretched(support, "Label"), "Help for grown-ups", 56, TextAnchor::MiddleCenter, Color::white(), true);
    auto* supportButton = support->AddComponent<Button>();
    supportButton->targetGraphic = supportFace;
    panel->customerSupportButton = supportButton;
    // Anchored to the card's bottom edge, unlike the rows, so it stays 80 above that edge if the
    // card's height changes.
    AddLabel(Placed(card, "Version", {0.5f, 0.0f}, {0.0f, 80.0f}, {1100.0f, 90.0f}),
        Application::ProductName() + " " + Application::Version(), 48, TextAnchor::MiddleCenter, kInk.WithAlpha(0.6f));
    // Has to stay the last addition to the card: its confirmation panel covers only what was added
    // before it.
    BuildForgetHandwriting(card, shapes);
    return panel;
}
