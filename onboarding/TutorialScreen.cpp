/*
 * Builds the onboarding flow as a tree of UI objects under the canvas and wires its buttons,
 * toggles and drawing fields to the panel components that run it. Build makes a root carrying
 * PanelTutorial, hangs the step panels below it, then puts the age and recommendation panels
 * directly on the canvas. The step builders store what they make in the shared PanelTutorial, so
 * their order counts: the skill test reads the toggles that the learning choice has stored.
 * Touches come back through listeners that hold Refs and call the panels' methods.
 * UsePersonalHandwriting runs on the finished result and replaces the glyph sets its fields match
 * against.
 */
#include "onboarding/TutorialScreen.h"

#include <array>
#include <string>

#include "exams/MessagePopupBuilder.h"
#include "exams/Palette.h"
#include "exams/PersonalHandwriting.h"
#include "exams/internal/ShapeTextures.h"
#include "menus/ButtonSound.h"
#include "menus/FitInside.h"
#include "menus/GameSounds.h"
#include "menus/SettingsPanel.h"
#include "menus/SoundContaner.h"
#include "menus/internal/MenuPieces.h"
#include "onboarding/PanelAge.h"
#include "onboarding/PanelBestPlaceToStart.h"
#include "onboarding/PanelTestSkills.h"
#include "onboarding/PanelTutorial.h"
#include "onboarding/SkillTestContent.h"
#include "onboarding/internal/DrawFieldBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/storage/Resources.h"
#include "progress/LessonPanel.h"
#include "recognition/components/PointerPressEvents.h"

using namespace Scrivio::InkMatch;
using DrawFieldBuilder::DrawField;
using DrawFieldBuilder::FieldContent;
using MenuPieces::AddLabel;
using MenuPieces::AddPicture;
using MenuPieces::Placed;
using MenuPieces::Stretched;

namespace
{
// Goes along with the picture and field-content loads as the screen's name; DrawFieldBuilder::Hint
// spells the same word out for itself.
constexpr std::string_view kScreen = "tutorial";
// Positions inside a body count from its centre with y upwards, so x runs from -768 to 768 and y
// from -1024 to 1024.
constexpr Vector2 kDesign{1536.0f, 2048.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};

// ---- Colours ---------------------------------------------------------------------------------
constexpr Color kSeaTop = Color::FromBytes(46, 148, 190);
constexpr Color kSeaBottom = Color::FromBytes(12, 62, 112);
// Paper, ink and coral are the exams' palette entries, so a change there recolours these screens
// as well.
constexpr Color kCard = Palette::kPaper;
constexpr Color kInk = Palette::kInk;
constexpr Color kCoral = Palette::kCoral;
// Same bytes as kDone but a separate constant: this one paints buttons, the other marks written
// digits, and either can change alone.
constexpr Color kSun = Color::FromBytes(255, 209, 102);
// On the sea, both practice-digit colours keep large-text contrast (3:1 and more).
constexpr Color kDone = Color::FromBytes(255, 209, 102);    // a practice digit written right: sunny
// Build also copies this into waitingToDrawColor, so the labels start in the same colour the
// tutorial uses for a waiting digit.
constexpr Color kWaiting = Color::FromBytes(176, 204, 228); // a practice digit still to write: pale
constexpr Color kChecked = Color::FromBytes(34, 150, 84);   // a chosen category's badge
constexpr Color kTile = Color::FromBytes(232, 246, 246);
// At alpha 0.86 about a seventh of the main screen's colour still shows through behind the
// recommendation.
constexpr Color kShade = Color{0.02f, 0.16f, 0.3f, 0.86f};

// ---- Sizes (reference units) -----------------------------------------------------------------
constexpr int kTitleSize = 120;
constexpr int kBodyTextSize = 80;
constexpr Vector2 kBigButton{620.0f, 210.0f};
constexpr Vector2 kSmallButton{420.0f, 170.0f};
// Three of these and two gaps take 1380 of the 1536 units of width, leaving 78 at each side; a
// larger side or gap soon runs off the design area.
constexpr float kPracticeSide = 420.0f;
constexpr float kPracticeGap = 60.0f;
// Larger than a practice field because only two stand side by side: 480 + 80 + 480 = 1040 units.
constexpr float kAnswerSide = 480.0f;
constexpr float kAnswerGap = 80.0f;
// Five tiles at a pitch of 240 run from y 620 down to -540, which leaves room for the buttons
// centred at -780.
constexpr Vector2 kTileSize{1200.0f, 200.0f};
constexpr float kTileGap = 40.0f;

// The voice lines a step says as it opens (content/voice/lines.txt has their words).
constexpr std::string_view kVoiceHello = "voice/tutorial-hello";
constexpr std::string_view kVoiceWrite = "voice/tutorial-write";
constexpr std::string_view kVoiceAge = "voice/tutorial-age";
constexpr std::string_view kVoiceLearn = "voice/tutorial-learn";
constexpr std::string_view kVoiceReady = "voice/tutorial-ready";
constexpr std::string_view kVoiceDone = "voice/tutorial-done";
constexpr std::string_view kVoiceStartHere = "voice/tutorial-start-here";

/// The panel says `line` each time it opens (through the sound effects' mixer, so it is
/// silent while sounds are off).
void SaysWhenShown(GameObject* panel, std::string_view line)
{
    // The source sits on a child of the panel, so activating the panel also activates the voice.
    SoundContaner* voice = SoundContaner::AddTo(*panel->CreateChild("Voice"), std::array<std::string_view, 1>{line});
    // Setting the flag instead of calling a play method means that whoever shows the panel only
    // has to activate it and needs no knowledge of its voice line.
    for (const Ref<AudioSource>& source : voice->sounds)
        if (AudioSource* s = source.get())
            s->playOnAwake = true;
}

// What the builders share while Build runs. It is a local of Build, so a listener must copy the
// pointer it needs and not capture this struct.
struct Tools
{
    // Belongs to Build's caller; the builders only borrow it to shape their images.
    ShapeTextures& shapes;
    // One tap sound shared by the buttons and the category toggles made here.
    SoundContaner* tap;
};

/// A step panel: a full-window sea that takes every touch, with the authored body kept inside
/// the window and popping in each time the panel opens.
GameObject* StepPanel(Tools& tools, GameObject* parent, std::string name, GameObject*& body)
{
    // The sea lies on the panel itself, outside the scaled body, so it fills the window at once
    // while only the content pops in.
    GameObject* panel = Stretched(parent, std::move(name));
    auto* sea = panel->AddComponent<Image>();
    // Stops a touch that misses the buttons from reaching the main screen underneath.
    sea->raycastTarget = true;
    tools.shapes.VerticalGradient(sea, kSeaBottom, kSeaTop);
    GameObject* fit = Placed(panel, "Content", kCentre, {0.0f, 0.0f}, kDesign);
    // Keeps the authored 1536 x 2048 layout inside windows of other shapes, so the builders can
    // use fixed positions.
    fit->AddComponent<FitInside>()->designSize = kDesign;
    // PopIn overwrites the localScale of its own object, so it gets a separate child and leaves
    // the object that FitInside works on alone.
    body = Stretched(fit, "Body");
    body->AddComponent<PopIn>();
    return panel;
}

// Adds two siblings, the shadow first, because later siblings are painted over earlier ones. For
// the same reason a caller must make the card before the text that goes on it.
Image* Card(Tools& tools, GameObject* parent, std::string name, Vector2 position, Vector2 size)
{
    // The shadow's name is put together before the name is moved into the card below; swapping the
    // two would read a moved-from string.
    Image* shadow = Placed(parent, name + " Shadow", kCentre, position + Vector2{0.0f, -14.0f}, size)->AddComponent<Image>();
    shadow->color = Color::FromBytes(6, 40, 80, 90);
    // Neither image takes touches, so a press on a card falls through to the panel's sea.
    shadow->raycastTarget = false;
    tools.shapes.RoundedRect(shadow, 70.0f);
    Image* card = Placed(parent, std::move(name), kCentre, position, size)->AddComponent<Image>();
    card->color = kCard;
    card->raycastTarget = false;
    // The same radius as the shadow, so only the 14 unit drop shows along the lower edge.
    tools.shapes.RoundedRect(card, 70.0f);
    return card;
}

// The box height follows the text size, 2.4 times as tall, so 120 gives 288 units and the 150 used
// by the last step gives 360.
Text* Title(GameObject* parent, std::string text, float y, Color color = Color::white(), int size = kTitleSize)
{
    Text* label = AddLabel(Placed(parent, "Title", kCentre, {0.0f, y}, {1400.0f, size * 2.4f}), std::move(text), size,
        TextAnchor::MiddleCenter, color, true);
    return label;
}

// The box is square, and preserveAspect keeps a picture that isn't square from being stretched to
// fill it.
void Mascot(GameObject* parent, const char* picture, Vector2 position, float side)
{
    AddPicture(Placed(parent, "Inky", kCentre, position, {side, side}), picture, kScreen, Color::white().WithAlpha(0.0f))
        ->preserveAspect = true;
}

/// A big rounded button with an icon and a word: coral for the way on, yellow for the others.
Button* BigButton(Tools& tools, GameObject* parent, std::string name, Vector2 position, Vector2 size, bool primary,
    const char* icon, std::string word)
{
    // The inner parts are sized from the height, so one function serves the three heights in use:
    // 210, 170 and 160.
    GameObject* object = Placed(parent, std::move(name), kCentre, position, size);
    Image* face = object->AddComponent<Image>();
    face->color = primary ? kCoral : kSun;
    face->raycastTarget = true;
    // Half the height as radius gives fully round ends, for example 105 on a 210 high button.
    tools.shapes.RoundedRect(face, size.y * 0.5f);
    // The icon and the word share one colour, picked to stand out from the face: white on coral,
    // dark ink on yellow.
    const Color ink = primary ? Color::white() : kInk;
    const float iconSide = size.y * 0.62f;
    // Anchored to the left edge. On a 620 x 210 button the icon is about 130 wide and centred
    // 115.5 from that edge, so it ends about 181 units in.
    AddPicture(Placed(object, "Icon", {0.0f, 0.5f}, {size.y * 0.55f, 0.0f}, {iconSide, iconSide}), icon, kScreen, ink)
        ->preserveAspect = true;
    // Shifted right and narrowed to leave the icon its room. On a 620 x 210 button the box is 389
    // wide and centred 63 right of the middle, so it begins about where the icon ends. A longer
    // word needs a wider button, since the text size depends on the height alone.
    AddLabel(Placed(object, "Label", kCentre, {size.y * 0.3f, 0.0f}, {size.x - size.y * 1.1f, size.y}), std::move(word),
        static_cast<int>(size.y * 0.42f), TextAnchor::MiddleCenter, ink, true);
    auto* button = object->AddComponent<Button>();
    // The face is the graphic the button tints for its states; the icon and the word keep their
    // own colours.
    button->targetGraphic = face;
    // The tap sound comes from this component and not from a click listener, so the listeners that
    // callers add only carry the action.
    object->AddComponent<ButtonSound>()->soundContainer = tools.tap;
    return button;
}

/// A round yellow button showing only an icon (closing needs no word).
Button* IconButton(Tools& tools, GameObject* parent, std::string name, Vector2 position, const char* icon)
{
    constexpr float kSide = 170.0f;
    GameObject* object = Placed(parent, std::move(name), kCentre, position, {kSide, kSide});
    Image* face = object->AddComponent<Image>();
    face->color = kSun;
    face->raycastTarget = true;
    // With a square box, half the side as radius makes a full circle.
    tools.shapes.RoundedRect(face, kSide * 0.5f);
    AddPicture(Placed(object, "Icon", kCentre, {0.0f, 0.0f}, {kSide * 0.6f, kSide * 0.6f}), icon, kScreen, kInk)
        ->preserveAspect = true;
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = face;
    object->AddComponent<ButtonSound>()->soundContainer = tools.tap;
    return button;
}

// Connects one drawing field to a panel's three handlers. It is a template over the panel type so
// that the tutorial, the skill test and the age panel share it without a common base class; the
// handlers only need the same signatures.
template <class Panel>
void BindField(Panel* panel, const DrawField& field, void (Panel::*down)(GlyphDrawInput&),
    void (Panel::*up)(GlyphDrawInput&), void (Panel::*drawn)(int, GlyphMatchPtr))
{
    // The listeners keep Refs instead of raw pointers and test them at each event, so an event
    // that comes when the panel or the field is gone is dropped.
    const Ref<Panel> owner(panel);
    const Ref<GlyphDrawInput> input(field.input);
    // The press handlers get the field's input as an argument, which lets a panel with several
    // fields tell which one was touched.
    field.press->onPointerDown.AddListener([owner, input, down] {
        if (owner && input)
            (owner.get()->*down)(*input.get());
    });
    field.press->onPointerUp.AddListener([owner, input, up] {
        if (owner && input)
            (owner.get()->*up)(*input.get());
    });
    // The recognition result carries an index and the match but no field, unlike the press events.
    // The match is moved on, so this listener must not use it after the call.
    field.input->OnGlyphCast().AddListener([owner, drawn](int index, GlyphMatchPtr match) {
        if (Panel* p = owner.get())
            (p->*drawn)(index, std::move(match));
    });
}

// ---- The tutorial's own steps ----------------------------------------------------------------

void BuildIntro(Tools& tools, PanelTutorial& tutorial, GameObject* root)
{
    // StepPanel fills this in; from then on the content goes into body and the voice onto panel.
    GameObject* body = nullptr;
    GameObject* panel = StepPanel(tools, root, "Intro Panel", body);
    Mascot(body, "pictures/mascot/octopus-happy", {0.0f, 420.0f}, 820.0f);
    // Comes before the two labels so that it lies behind them.
    Card(tools, body, "Card", {0.0f, -320.0f}, {1300.0f, 560.0f});
    AddLabel(Placed(body, "Hello", kCentre, {0.0f, -140.0f}, {1200.0f, 170.0f}), "Hello! I'm Inky.", 120,
        TextAnchor::MiddleCenter, kInk, true);
    AddLabel(Placed(body, "Text", kCentre, {0.0f, -390.0f}, {1160.0f, 320.0f}),
        "I write numbers with my ink. Let's learn to write them together!", kBodyTextSize, TextAnchor::MiddleCenter,
        kInk);
    Button* ok = BigButton(tools, body, "Intro OK", {0.0f, -800.0f}, kBigButton, true, "pictures/ui/icon-next", "OK");
    // The Ref is tested at the click, so the button does nothing once the tutorial is gone.
    ok->onClick.AddListener([t = Ref<PanelTutorial>(&tutorial)] {
        if (t)
            t->OnIntroPanelOkPressed();
    });
    tutorial.introOkButton = ok;
    SaysWhenShown(panel, kVoiceHello);
    // Stored for the tutorial to show and hide. Build leaves this panel active, unlike the later
    // steps.
    tutorial.introPanel = panel;
}

void BuildDrawPractice(Tools& tools, PanelTutorial& tutorial, GameObject* root, const FieldContent& content)
{
    GameObject* body = nullptr;
    GameObject* panel = StepPanel(tools, root, "Draw Panel", body);
    Mascot(body, "pictures/mascot/octopus-happy", {-520.0f, 760.0f}, 380.0f);
    AddLabel(Placed(body, "Title", kCentre, {160.0f, 760.0f}, {1100.0f, 340.0f}), "Write the numbers with your finger",
        110, TextAnchor::MiddleCenter, Color::white(), true);

    // The row's full width: 3 * 420 + 2 * 60 = 1380.
    const float width = 3.0f * kPracticeSide + 2.0f * kPracticeGap;
    for (int i = 0; i < 3; ++i)
    {
        // Starts at the row's left edge, goes in half a field to reach a centre, then steps by
        // 480. That gives -480, 0 and 480, so the middle field is centred in the window.
        const float x = -width * 0.5f + kPracticeSide * 0.5f + static_cast<float>(i) * (kPracticeSide + kPracticeGap);
        // The label and the finger hint both take their digit from the tutorial's expected values,
        // so what is shown and what is asked for can't drift apart.
        const int digit = PanelTutorial::expectedValues[i];
        // The digit to write above its field: pale while waiting, green once written.
        GameObject* labelObject = Placed(body, "Practice Digit " + std::to_string(i), kCentre, {x, 330.0f}, {300.0f, 260.0f});
        Text* label = AddLabel(labelObject, std::to_string(digit), 220, TextAnchor::MiddleCenter, kWaiting, true);
        // The tutorial plays the pop by this state name, so both sides use its constant.
        DrawFieldBuilder::AddPopAnimation(labelObject, PanelTutorial::kNumberAnimationState);
        // Centred 370 units below its label: the field reaches from y 170 down to -250, and the
        // label's box ends at 200.
        const DrawField field = DrawFieldBuilder::Build(tools.shapes, body, "Practice " + std::to_string(i), kCentre,
            {x, -40.0f}, kPracticeSide, content);
        // Built over the field object itself, so the moving finger shows the strokes where the
        // child is to write them.
        GameObject* hint = DrawFieldBuilder::Hint(field.object, "Finger Hint " + std::to_string(i), digit);
        BindField(&tutorial, field, &PanelTutorial::OnStartDrawing, &PanelTutorial::OnEndDrawing,
            &PanelTutorial::OnNumberDrawn);
        // These three lists grow together, one entry for each field, so an index names the same
        // practice digit in all of them. Adding to one means adding to the others.
        tutorial.tutorialTexts.emplace_back(label);
        tutorial.tutorialDrawnInputs.emplace_back(field.input);
        tutorial.drawTipAnimators.emplace_back(hint);
    }
    // The digits in this sentence are fixed text, unlike the labels above, so it has to be edited
    // by hand when the expected values change.
    AddLabel(Placed(body, "Tip", kCentre, {0.0f, -420.0f}, {1300.0f, 200.0f}), "Follow the finger: 1, then 3, then 5.",
        kBodyTextSize, TextAnchor::MiddleCenter, Color::white());
    // Only handed to the tutorial; no click listener is added here.
    tutorial.skipDrawTutorialButton =
        BigButton(tools, body, "Skip Drawing", {0.0f, -820.0f}, kSmallButton, false, "pictures/ui/icon-next", "Skip");
    SaysWhenShown(panel, kVoiceWrite);
    tutorial.drawPanel = panel;
}

void BuildWhatToLearn(Tools& tools, PanelTutorial& tutorial, GameObject* root)
{
    GameObject* body = nullptr;
    GameObject* panel = StepPanel(tools, root, "What To Learn Panel", body);
    Mascot(body, "pictures/mascot/octopus-thinking", {-540.0f, 820.0f}, 320.0f);
    AddLabel(Placed(body, "Title", kCentre, {140.0f, 820.0f}, {1140.0f, 300.0f}), "What would you like to learn?", 110,
        TextAnchor::MiddleCenter, Color::white(), true);

    // One row of the table below: the object's name, the sign on its disc, the word beside it and
    // the disc's colour.
    struct Category
    {
        const char* name;
        const char* symbol;
        const char* word;
        Color color;
    };
    // Sized by the test's category count. A row too many doesn't compile, but a missing one would
    // leave null pointers that reach std::string below, so a new category needs its row here.
    static constexpr std::array<Category, PanelTestSkills::kCategoryCount> kCategories = {{
        {"Writing And Counting", "123", "Writing and counting", Color::FromBytes(96, 190, 240)},
        {"Addition", "+", "Adding", Color::FromBytes(255, 166, 77)},
        {"Subtraction", "-", "Taking away", Color::FromBytes(120, 200, 120)},
        {"Multiplication", "\u00D7", "Times tables", Color::FromBytes(190, 140, 230)},
        {"Division", "\u00F7", "Dividing", Color::FromBytes(250, 120, 150)},
    }};
    // The centre of the first tile; the others follow at 280, 40, -200 and -440.
    const float top = 520.0f;
    for (std::size_t i = 0; i < kCategories.size(); ++i)
    {
        const Category& c = kCategories[i];
        const float y = top - static_cast<float>(i) * (kTileSize.y + kTileGap);
        GameObject* tile = Placed(body, std::string(c.name) + " Toggle", kCentre, {0.0f, y}, kTileSize);
        Image* face = tile->AddComponent<Image>();
        face->color = kTile;
        // The whole tile takes the touch, not just the check box, which gives small fingers a
        // large target. The disc and the badge images are set not to take touches.
        face->raycastTarget = true;
        tools.shapes.RoundedRect(face, 70.0f);
        GameObject* disc = Placed(tile, "Symbol", {0.0f, 0.5f}, {130.0f, 0.0f}, {160.0f, 160.0f});
        Image* discFace = disc->AddComponent<Image>();
        discFace->color = c.color;
        discFace->raycastTarget = false;
        // Half of the 160 side, so the square becomes a disc.
        tools.shapes.RoundedRect(discFace, 80.0f);
        // Comic Neue's operators are small beside its digits: the signs get a larger size.
        const bool sign = std::string_view(c.symbol).size() <= 2;
        AddLabel(Stretched(disc, "Label"), c.symbol, sign ? 150 : 84, TextAnchor::MiddleCenter, Color::white(), true);
        // The last argument puts the pivot on the left edge, so the words of all tiles begin at
        // the same x whatever their length.
        AddLabel(Placed(tile, "Word", {0.0f, 0.5f}, {250.0f, 0.0f}, {760.0f, 160.0f}, {0.0f, 0.5f}), c.word, 84,
            TextAnchor::MiddleLeft, kInk, true);
        // The check badge: its tint follows the toggle, its first child (the tick) is shown
        // exactly while the category is chosen.
        GameObject* box = Placed(tile, "Check Box", {1.0f, 0.5f}, {-120.0f, 0.0f}, {140.0f, 140.0f});
        Image* boxFace = box->AddComponent<Image>();
        boxFace->color = Color::white();
        boxFace->raycastTarget = false;
        tools.shapes.RoundedRect(boxFace, 36.0f);
        GameObject* badge = Stretched(box, "Checked");
        Image* badgeFace = badge->AddComponent<Image>();
        badgeFace->color = kChecked;
        badgeFace->raycastTarget = false;
        tools.shapes.RoundedRect(badgeFace, 36.0f);
        // Has to stay the badge's first child, since the tick is found by that position.
        GameObject* tick = Placed(badge, "Tick", kCentre, {0.0f, 0.0f}, {110.0f, 110.0f});
        AddPicture(tick, "pictures/shop/check-mark-button", kScreen, Color::white())->preserveAspect = true;
        tick->SetActive(false);
        auto* toggle = tile->AddComponent<Toggle>();
        // The tile's face gives the press feedback, while the badge is the graphic that follows
        // the on and off state.
        toggle->targetGraphic = face;
        toggle->graphic = badgeFace;
        // The new value is ignored; the tutorial gets the toggle itself and can read the state
        // from it. The tap sound is played here because a toggle has no ButtonSound.
        toggle->onValueChanged.AddListener(
            [t = Ref<PanelTutorial>(&tutorial), self = Ref<Toggle>(toggle), tap = Ref<SoundContaner>(tools.tap)](bool) {
                if (SoundContaner* sound = tap.get())
                    sound->PlayRandomSound();
                if (t)
                    t->OnWhatToLearnToggled(self.get());
            });
        // The order is that of the table, and BuildTest gives the same list to the skill test, so
        // reordering the rows reorders both.
        tutorial.whatToLearnToggles.emplace_back(toggle);
    }
    const Ref<PanelTutorial> owner(&tutorial);
    // Confirm and skip share one position, with confirm the larger of the two. Skip is made later
    // and would cover its middle if both were visible.
    Button* confirm =
        BigButton(tools, body, "Confirm What To Learn", {0.0f, -780.0f}, kBigButton, true, "pictures/ui/icon-next", "Let's go!");
    confirm->onClick.AddListener([owner] {
        if (owner)
            owner->OnWhatToLearnConfirmed();
    });
    Button* skip = BigButton(tools, body, "Skip What To Learn", {0.0f, -780.0f}, kSmallButton, false,
        "pictures/ui/icon-next", "Skip");
    skip->onClick.AddListener([owner] {
        if (owner)
            owner->OnWhatToLearnSkipped();
    });
    // Both are stored so that the tutorial can reach them; this function leaves the two active.
    tutorial.confirmWhatToLearnButton = confirm;
    tutorial.skipWhatToLearnButton = skip;
    SaysWhenShown(panel, kVoiceLearn);
    tutorial.selectWhatToLearnPanel = panel;
}

void BuildGetReady(Tools& tools, PanelTutorial& tutorial, GameObject* root)
{
    GameObject* body = nullptr;
    GameObject* panel = StepPanel(tools, root, "Get Ready Panel", body);
    Mascot(body, "pictures/mascot/octopus-cheering", {0.0f, 440.0f}, 760.0f);
    Card(tools, body, "Card", {0.0f, -300.0f}, {1300.0f, 520.0f});
    AddLabel(Placed(body, "Get Ready", kCentre, {0.0f, -130.0f}, {1200.0f, 170.0f}), "Get ready!", 130,
        TextAnchor::MiddleCenter, kInk, true);
    AddLabel(Placed(body, "Text", kCentre, {0.0f, -370.0f}, {1160.0f, 300.0f}),
        "Let's see what you already know. Write each answer, then press Check.", kBodyTextSize,
        TextAnchor::MiddleCenter, kInk);
    // The play icon instead of the arrow used by the neighbouring steps, as this button starts the
    // test.
    Button* start = BigButton(tools, body, "Get Ready Start", {0.0f, -780.0f}, kBigButton, true, "pictures/ui/icon-play", "Start");
    start->onClick.AddListener([t = Ref<PanelTutorial>(&tutorial)] {
        if (t)
            t->OnGetReadyConfirmed();
    });
    tutorial.getReadyButton = start;
    SaysWhenShown(panel, kVoiceReady);
    tutorial.getReadyPanel = panel;
}

void BuildThatsIt(Tools& tools, PanelTutorial& tutorial, GameObject* root)
{
    GameObject* body = nullptr;
    GameObject* panel = StepPanel(tools, root, "Thats It Panel", body);
    Mascot(body, "pictures/mascot/octopus-cheering", {0.0f, 360.0f}, 860.0f);
    // Sits straight on the sea without a card, so this step's text is white and not ink.
    Title(body, "That's it!", -300.0f, Color::white(), 150);
    AddLabel(Placed(body, "Text", kCentre, {0.0f, -520.0f}, {1300.0f, 200.0f}), "Well done! Now let's play.", 90,
        TextAnchor::MiddleCenter, Color::white(), true);
    SaysWhenShown(panel, kVoiceDone);
    // There is no button on this step, so leaving it is up to the tutorial.
    tutorial.panelThatsIt = panel;
}

// ---- The skill test --------------------------------------------------------------------------

PanelTestSkills* BuildTest(Tools& tools, PanelTutorial& tutorial, GameObject* root, const FieldContent& content,
    const std::vector<LessonPanel*>& lessons)
{
    GameObject* body = nullptr;
    GameObject* panel = StepPanel(tools, root, "Test Skills Panel", body);
    // The component sits on the panel that is shown and hidden, so it is active exactly when the
    // test is on screen.
    auto* test = panel->AddComponent<PanelTestSkills>();
    test->tutorialPanel = &tutorial;
    // Taken at this moment, so BuildWhatToLearn must have filled the list already; run earlier,
    // the test would get an empty one.
    test->examsSelectionToggles = tutorial.whatToLearnToggles;

    Mascot(body, "pictures/mascot/octopus-thinking", {-560.0f, 820.0f}, 280.0f);
    AddLabel(Placed(body, "Heading", kCentre, {-40.0f, 820.0f}, {760.0f, 160.0f}), "Show what you know", 76,
        TextAnchor::MiddleCenter, Color::white(), true);
    test->skipButton =
        BigButton(tools, body, "Skip Test", {560.0f, 820.0f}, {360.0f, 160.0f}, false, "pictures/ui/icon-next", "Skip");
    // Covers y 300 to 640. The fields below reach from 160 to -320 and the buttons from -405 to
    // -615, so the three bands stay apart.
    Card(tools, body, "Question Card", {0.0f, 470.0f}, {1360.0f, 340.0f});
    test->questionText = AddLabel(Placed(body, "Question", kCentre, {0.0f, 470.0f}, {1300.0f, 300.0f}), "", 170,
        TextAnchor::MiddleCenter, kInk, true);

    // The distance of each field's centre from the middle: (480 + 80) / 2 = 280, which leaves the
    // gap of 80 between x -40 and 40.
    const float half = (kAnswerSide + kAnswerGap) * 0.5f;
    const DrawField left = DrawFieldBuilder::Build(tools.shapes, body, "Answer Tens", kCentre, {-half, -80.0f}, kAnswerSide, content);
    const DrawField right = DrawFieldBuilder::Build(tools.shapes, body, "Answer Units", kCentre, {half, -80.0f}, kAnswerSide, content);
    // The first input and text are the tens on the left, the second the units on the right. The
    // two pairs must keep the same order or a digit would show on the wrong field.
    test->drawnInput1 = left.input;
    test->drawnInput2 = right.input;
    test->drawnText1 = DrawFieldBuilder::CornerDigit(left.object);
    test->drawnText2 = DrawFieldBuilder::CornerDigit(right.object);
    // Both fields call the same handlers; the press events tell them apart by their input.
    for (const DrawField* field : {&left, &right})
        BindField(test, *field, &PanelTestSkills::OnNumberStartDrawing, &PanelTestSkills::OnNumberEndDrawing,
            &PanelTestSkills::OnNumberDrawn);

    // The skip, clear and check buttons are handed to the test without a click listener from here.
    test->clearButton =
        BigButton(tools, body, "Clear Answer", {-360.0f, -510.0f}, kSmallButton, false, "pictures/ui/icon-restart", "Clear");
    test->checkButton =
        BigButton(tools, body, "Check Answer", {300.0f, -510.0f}, {540.0f, 210.0f}, true, "pictures/shop/check-mark-button", "Check");

    // Made after the question, the fields and the buttons, so a message is painted on top of them.
    GameObject* popupLayer = Stretched(body, "Popups");
    // Under the buttons, clear of the question and of the fields.
    test->wrongPanel = BuildMessagePopup(popupLayer, FeedbackKind::Wrong, 0.08f);
    test->correctSound = SoundContaner::AddTo(*panel->CreateChild("Correct Sound"),
        std::array<std::string_view, 1>{GameSounds::kDing});
    test->wrongSound = SoundContaner::AddTo(*panel->CreateChild("Wrong Sound"),
        std::array<std::string_view, 1>{GameSounds::kWrong});
    // Takes the whole praise list, where the two effects above hold one sound each.
    test->successSoundVoice = SoundContaner::AddTo(*panel->CreateChild("Praise Voice"), GameSounds::kPraise);

    // The questions, with each milestone's lesson found among the main screen's buttons.
    const auto find = [&lessons](std::string_view id) -> LessonPanel* {
        for (LessonPanel* lesson : lessons)
            if (lesson && lesson->uniqueId == id)
                return lesson;
        return nullptr;
    };
    // The second argument tells the loader which lesson ids are known. With no lessons at all it
    // accepts every id, because nothing could be checked against an empty list.
    SkillTestContent questions = SkillTestContent::Load(Resources::ContentFolder() / SkillTestContent::kContentFile,
        [&find, &lessons](std::string_view id) { return lessons.empty() || find(id) != nullptr; });
    // Links ids to lesson buttons and has to run before ApplyTo, so that the test receives
    // questions with their lessons filled in. With an empty lesson list the links stay null.
    for (auto& category : questions.categories)
        for (PanelTestSkills::SkillTestInfo& info : category)
            info.lesson = find(info.lessonId);
    questions.ApplyTo(*test);
    tutorial.panelTestSkills = test;
    // Hidden here, once it is complete, and so left out of Build's own hiding loop.
    panel->SetActive(false);
    return test;
}

// ---- Age and recommendation (over the whole screen, outside the tutorial) --------------------

PanelAge* BuildAge(Tools& tools, GameObject* canvas, const FieldContent& content, SettingsPanel* settings)
{
    GameObject* body = nullptr;
    // The parent is the canvas and not the tutorial's root, so this panel can be opened while the
    // tutorial is hidden.
    GameObject* panel = StepPanel(tools, canvas, "Age Panel", body);
    auto* age = panel->AddComponent<PanelAge>();
    Mascot(body, "pictures/mascot/octopus-happy", {0.0f, 720.0f}, 460.0f);
    Title(body, "How old are you?", 380.0f);
    AddLabel(Placed(body, "Tip", kCentre, {0.0f, 250.0f}, {1300.0f, 120.0f}), "Write your age with your finger",
        kBodyTextSize, TextAnchor::MiddleCenter, Color::white());

    // The same spacing as in the skill test, with centres at -280 and 280, so the child meets a
    // familiar pair of fields.
    const float half = (kAnswerSide + kAnswerGap) * 0.5f;
    const DrawField left = DrawFieldBuilder::Build(tools.shapes, body, "Age Tens", kCentre, {-half, -140.0f}, kAnswerSide, content);
    const DrawField right = DrawFieldBuilder::Build(tools.shapes, body, "Age Units", kCentre, {half, -140.0f}, kAnswerSide, content);
    // Tens on the left and units on the right, for the inputs as for the corner digits.
    age->ageDrawnInput1 = left.input;
    age->ageDrawnInput2 = right.input;
    age->ageDrawnText1 = DrawFieldBuilder::CornerDigit(left.object);
    age->ageDrawnText2 = DrawFieldBuilder::CornerDigit(right.object);
    for (const DrawField* field : {&left, &right})
        BindField(age, *field, &PanelAge::OnAgeStartDrawing, &PanelAge::OnAgeEndDrawing, &PanelAge::OnAgeDrawn);

    // The clear button shows once a digit was read; the way on stays in the middle.
    Button* clear = BigButton(tools, body, "Clear Age", {0.0f, -480.0f}, kSmallButton, false, "pictures/ui/icon-restart", "Clear");
    clear->onClick.AddListener([a = Ref<PanelAge>(age)] {
        if (a)
            a->OnClearPressed();
    });
    // Stored as well as wired, because its visibility depends on what has been read.
    age->buttonClear = clear;
    age->confirmAgeButton =
        BigButton(tools, body, "Confirm Age", {0.0f, -760.0f}, kBigButton, true, "pictures/ui/icon-next", "OK");
    // Null when there is no settings screen, which Build allows.
    age->settingsPanel = settings;
    // A grown-up who opened the change from the settings may leave without changing the age.
    age->closeButton = IconButton(tools, body, "Close Age", {620.0f, 880.0f}, "pictures/ui/icon-close");
    SaysWhenShown(panel, kVoiceAge);
    // Comes last, after the component and its fields are in place. Whoever activates the panel
    // also starts its voice line.
    panel->SetActive(false);
    return age;
}

PanelBestPlaceToStart* BuildBestPlace(Tools& tools, GameObject* canvas)
{
    // Built by hand and not with StepPanel, because the backdrop is a see-through shade instead of
    // the gradient sea. The layers below it are the same.
    GameObject* panel = Stretched(canvas, "Best Place To Start");
    panel->AddComponent<Image>()->color = kShade; // takes every touch
    GameObject* fit = Placed(panel, "Content", kCentre, {0.0f, 0.0f}, kDesign);
    fit->AddComponent<FitInside>()->designSize = kDesign;
    // As in StepPanel, the pop gets an object of its own below the fitted one.
    GameObject* body = Stretched(fit, "Body");
    body->AddComponent<PopIn>();
    auto* best = panel->AddComponent<PanelBestPlaceToStart>();
    Mascot(body, "pictures/mascot/octopus-cheering", {0.0f, 640.0f}, 560.0f);
    Card(tools, body, "Card", {0.0f, -120.0f}, {1320.0f, 820.0f});
    AddLabel(Placed(body, "Heading", kCentre, {0.0f, 170.0f}, {1200.0f, 150.0f}), "Let's start here:", 96,
        TextAnchor::MiddleCenter, kInk, true);
    // The exam's name and the examples below are set later through these pointers; the boxes are
    // sized here for the longest text they should hold.
    best->examName = AddLabel(Placed(body, "Exam Name", kCentre, {0.0f, -40.0f}, {1220.0f, 260.0f}), "", 130,
        TextAnchor::MiddleCenter, kCoral, true);
    best->taskExamleText = AddLabel(Placed(body, "Examples", kCentre, {0.0f, -310.0f}, {1200.0f, 220.0f}), "", 96,
        TextAnchor::MiddleCenter, kInk);
    best->closeButton = BigButton(tools, body, "Start Recommended", {0.0f, -760.0f}, kBigButton, true,
        "pictures/ui/icon-play", "Let's go!");
    SaysWhenShown(panel, kVoiceStartHere);
    // Stays hidden until there is a recommendation to show.
    panel->SetActive(false);
    return best;
}
} // namespace

TutorialScreen::Built TutorialScreen::Build(GameObject* canvas, ShapeTextures& shapes,
    const std::vector<LessonPanel*>& lessons, SettingsPanel* settings)
{
    GameObject* root = Stretched(canvas, "Tutorial");
    // Added before the steps are built, since the builders write their panels, buttons and fields
    // into it.
    auto* tutorial = root->AddComponent<PanelTutorial>();
    // Passed on so that the colours of the practice digits are defined once, in this file.
    tutorial->drawnNumberColor = kDone;
    tutorial->waitingToDrawColor = kWaiting;
    // The tap sound lives beside the tutorial: the age panel and the recommendation tap it
    // after the tutorial has been hidden.
    Tools tools{shapes, SoundContaner::AddTo(*canvas->CreateChild("Tutorial Tap Sound"),
                            std::array<std::string_view, 1>{GameSounds::kButtonTap})};
    // Unlike the tap sound, these two belong to the root and go silent when the tutorial is
    // hidden.
    tutorial->correctSound = SoundContaner::AddTo(*root->CreateChild("Correct Sound"),
        std::array<std::string_view, 1>{GameSounds::kDing});
    tutorial->wrongSound = SoundContaner::AddTo(*root->CreateChild("Wrong Sound"),
        std::array<std::string_view, 1>{GameSounds::kWrong});
    // Loaded once and shared by the seven fields: three for practice, two for the test and two for
    // the age.
    const FieldContent content = DrawFieldBuilder::LoadFieldContent(kScreen);

    BuildIntro(tools, *tutorial, root);
    BuildDrawPractice(tools, *tutorial, root, content);
    BuildWhatToLearn(tools, *tutorial, root);
    BuildGetReady(tools, *tutorial, root);
    // Needs the toggles from BuildWhatToLearn, so it can't move above that call.
    PanelTestSkills* test = BuildTest(tools, *tutorial, root, content, lessons);
    BuildThatsIt(tools, *tutorial, root);
    // The intro is left out on purpose, so it is the step in view when the root is activated. The
    // test has already hidden itself.
    for (const Ref<GameObject>& step : {tutorial->drawPanel, tutorial->selectWhatToLearnPanel, tutorial->getReadyPanel,
             tutorial->panelThatsIt})
        step->SetActive(false);

    // The age panel and the recommendation cover the screen from outside the tutorial: the
    // settings open the age panel after the tutorial, and the recommendation outlives it.
    PanelAge* age = BuildAge(tools, canvas, content, settings);
    // The tutorial opens the same panel object that the settings get below, so there is one age
    // panel with two ways in.
    tutorial->panelAge = age->gameObject();
    // Set up here because the age panel doesn't know the tutorial. Whether the root is active in
    // the hierarchy tells the two uses apart.
    age->onAgeConfirmed.AddListener([t = Ref<PanelTutorial>(tutorial)] {
        // Only the tutorial's age step leads on; a change from the settings does not.
        if (PanelTutorial* panel = t.get(); panel && panel->gameObject()->activeInHierarchy())
            panel->ShowWhatToLearnPanel();
    });
    // True when the tutorial is gone or hidden. While it is running the answer is false, so the
    // child can't close the age step and get stuck between two steps.
    age->mayClose = [t = Ref<PanelTutorial>(tutorial)] {
        const PanelTutorial* panel = t.get();
        return !panel || !panel->gameObject()->activeInHierarchy();
    };
    if (settings)
        settings->agePanel = age->gameObject();
    PanelBestPlaceToStart* best = BuildBestPlace(tools, canvas);
    tutorial->panelBestPlaceToStart = best;
    // Hidden until Initialize decides.
    root->SetActive(false);
    // Filled by position, so the order must match the members of Built.
    return {tutorial, age, test, best};
}

void TutorialScreen::UsePersonalHandwriting(const Built& built, PersonalHandwriting& handwriting)
{
    // Needs a complete result from Build, as the tutorial, age and test pointers are used without
    // a null check. The tutorial treats its practice fields itself, since there the digit asked
    // for is known.
    built.tutorial->UsePersonalHandwriting(handwriting);
    // The age and the answers are not known to be any digit, so their fields only match.
    for (GlyphDrawInput* input : {built.age->ageDrawnInput1.get(), built.age->ageDrawnInput2.get(),
             built.test->drawnInput1.get(), built.test->drawnInput2.get()})
        if (input)
            input->core.targetGlyphSet = handwriting.CombinedSet(input->core.targetGlyphSet);
}
