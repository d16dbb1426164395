/*
 * Builds the whole loader scene in code: the services object, an input object and a canvas layer
 * with background, logo, popups and parental gate. BuildLoaderScene creates the objects, hands the
 * Loader its references, and puts the logo Animator on the layer last. From then on the clip's
 * closing event calls Loader::EndOfLogo, and the popup's controls call back into the Loader
 * through Refs. Object names double as animation paths, so the builders and the two controller
 * functions must agree on them. Pictures come from the content when present; otherwise plain
 * colours and a drawn octopus stand in.
 */
#include "services/LoaderScene.h"

#include "menus/ParentalGate.h"
#include "menus/internal/MenuPieces.h"
#include "platform/engine/Scene.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/UI.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "services/AdSystem.h"
#include "services/CrossPromo.h"
#include "services/FirebaseSystem.h"
#include "services/GameInterface.h"
#include "services/GameName.h"
#include "services/Loader.h"
#include "services/MobileNotificationManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <system_error>
#include <vector>

namespace HyperCasual
{
namespace
{
using MenuPieces::AddLabel;
using MenuPieces::Placed;
using MenuPieces::Stretched;

// Colours of the loader: a shallow-sea background, deep ink, a warm play button.
constexpr Color kSea{0.80f, 0.93f, 0.97f};
constexpr Color kInk{0.11f, 0.20f, 0.38f};
constexpr Color kOctopus{0.55f, 0.36f, 0.78f};
constexpr Color kOctopusBelly{0.72f, 0.56f, 0.90f};
constexpr Color kPanel{1.0f, 0.99f, 0.96f};
// The alpha is also the end value of the shade's fade in PopupController, so the still colour and
// the animation agree.
constexpr Color kShade{0.05f, 0.10f, 0.20f, 0.55f};
constexpr Color kPlay{0.30f, 0.72f, 0.36f};
constexpr Color kLink{0.16f, 0.42f, 0.80f};
constexpr Color kToggleBox{0.88f, 0.92f, 0.96f};

/// Side of the logo picture, in reference units.
constexpr float kLogoSide = 900.0f;
/// When the logo animation calls EndOfLogo, in seconds.
constexpr float kLogoSeconds = 2.6f;
/// The popup's pop-in, in seconds.
constexpr float kPopupSeconds = 0.3f;

/// A mascot picture drawn for the game, if the content has one: a name with
/// "logo" first, then a glad one ("happy"), then any of the mascot folder.
std::optional<std::filesystem::path> FindMascotPicture()
{
    const std::filesystem::path folder = Resources::ContentFolder() / "pictures" / "mascot";
    std::error_code ec;
    // The error_code form of is_directory returns false for a missing folder instead of throwing,
    // so absent content simply means no mascot picture.
    if (Resources::ContentFolder().empty() || !std::filesystem::is_directory(folder, ec))
        return std::nullopt;
    std::vector<std::filesystem::path> pictures;
    // If the folder cannot be opened, the iterator starts out equal to the end and the list stays
    // empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        // The comparison is case-sensitive: "a.png" is taken, "a.PNG" is passed over.
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(ec) && (extension == ".png" || extension == ".svg"))
            pictures.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the choice below the same on each run for the
    // same files.
    std::sort(pictures.begin(), pictures.end());
    // The word may stand anywhere in the file name before the extension. With "a-happy.png",
    // "b-logo.svg" and "c.png" the second is chosen; without it, the first would be.
    const auto logo = std::find_if(pictures.begin(), pictures.end(),
        [](const std::filesystem::path& p) { return p.stem().string().find("logo") != std::string::npos; });
    if (logo != pictures.end())
        return *logo;
    const auto happy = std::find_if(pictures.begin(), pictures.end(),
        [](const std::filesystem::path& p) { return p.stem().string().find("happy") != std::string::npos; });
    if (happy != pictures.end())
        return *happy;
    if (!pictures.empty())
        return pictures.front();
    return std::nullopt;
}

/// The content picture `name` rasterised at `width` x `height` pixels, or an
/// invalid sprite when there is no device or no such picture.
Sprite PictureSprite(std::string_view name, float width, float height)
{
    GraphicsDevice* device = GraphicsDevice::Current();
    const Expected<std::filesystem::path> path = Resources::FindPicture(name);
    if (!device || !path)
        return {};
    return Sprite::FromTexture(
        device->LoadPicture(path.Value(), static_cast<int>(width), static_cast<int>(height)), std::string(name));
}

/// An image showing `picture`, or a plain `fallback` colour when the picture is missing.
Image* AddPicture(GameObject* o, std::string_view picture, Color fallback)
{
    Image* image = o->AddComponent<Image>();
    // The layout size doubles as the raster size in pixels, so the object needs its fixed size
    // before this call.
    const Vector2 size = o->transform().sizeDelta;
    image->sprite = PictureSprite(picture, size.x, size.y);
    // White leaves the picture untinted. BuildLoaderScene reads this colour back to give the
    // Loader a matching background colour.
    image->color = image->sprite.valid() ? Color::white() : fallback;
    return image;
}

// ---- the drawn octopus (used when the content has no mascot picture) ----------

void AddDisc(MeshGraphic& mesh, Vector2 centre, Vector2 radii, Color color, int segments = 40)
{
    // Indices count from the vertices already present, so shapes can be appended to one mesh in
    // any number.
    const int first = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back(UIVertex{centre, color, {0.5f, 0.5f}});
    // The loop includes i == segments, whose rim point falls on the first one again and closes the
    // disc. 40 segments give 42 vertices, centre included, and 40 triangles.
    for (int i = 0; i <= segments; ++i)
    {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        mesh.vertices.push_back(UIVertex{{centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)}, color, {0.5f, 0.5f}});
        // Rim point i is stored at first + 1 + i, so this joins the centre, the previous rim point
        // and the current one. For i = 1 that is first, first + 1, first + 2.
        if (i > 0)
            mesh.triangles.insert(mesh.triangles.end(), {first, first + i, first + i + 1});
    }
}

/// A tapering wavy tentacle from `root` downward and outward.
void AddTentacle(MeshGraphic& mesh, Vector2 root, float direction, float length, float width, Color color)
{
    constexpr int kSteps = 16;
    const int first = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i <= kSteps; ++i)
    {
        // Runs from 0 at the root to 1 at the tip; sway, bend and width all depend on it.
        const float s = static_cast<float>(i) / kSteps;
        // The factor s holds the root still and lets the wave grow to at most 40 units at the tip.
        // Direction shifts the phase, so tentacles do not wave alike.
        const float sway = std::sin(s * 5.0f + direction) * 40.0f * s;
        // The outward bend grows with the square of s, so a tentacle leaves the head straight down
        // and curls later. With direction 1.6 and length 330 the tip ends about 290 units outward,
        // before sway.
        const Vector2 centre{root.x + direction * length * 0.55f * s * s + sway, root.y - length * s};
        // Tapers to a fifth of the width: for 95 units the half width goes from 47.5 to 9.5.
        const float half = width * 0.5f * (1.0f - 0.8f * s);
        mesh.vertices.push_back(UIVertex{{centre.x - half, centre.y}, color, {0.5f, 0.5f}});
        mesh.vertices.push_back(UIVertex{{centre.x + half, centre.y}, color, {0.5f, 0.5f}});
        if (i > 0)
        {
            // Each step adds a left and a right vertex, so the previous pair starts at a. For i =
            // 1 the strip's quad is vertices 0, 1, 3 and 0, 3, 2, counted from first.
            const int a = first + 2 * (i - 1);
            mesh.triangles.insert(mesh.triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
        // The tip disc must wait for the last pair: its extra vertices would break the
        // two-per-step numbering used above.
        if (i == kSteps)
            AddDisc(mesh, centre, {half * 1.6f, half * 1.6f}, color, 12); // a round tip
    }
}

/// The mascot drawn in the logo box (centred, `side` units across): a purple
/// octopus with eight tentacles, white eyes and a smile.
void BuildOctopusMesh(MeshGraphic& mesh, float side)
{
    // The measurements below are meant for a 900-unit box; u scales them, and is 1 at kLogoSide.
    const float u = side / 900.0f;
    const Vector2 head{0.0f, 120.0f * u};
    const float directions[] = {-1.6f, -1.1f, -0.6f, -0.2f, 0.2f, 0.6f, 1.1f, 1.6f};
    // Tentacles go in first so that the head, added later, covers their roots. The outermost
    // roots, at x = 240 and y = -30 for u = 1, still lie inside the head's ellipse.
    for (float d : directions)
        AddTentacle(mesh, {head.x + d * 150.0f * u, head.y - 150.0f * u}, d, 330.0f * u, 95.0f * u, kOctopus);
    AddDisc(mesh, head, {300.0f * u, 290.0f * u}, kOctopus);
    AddDisc(mesh, {head.x, head.y - 90.0f * u}, {190.0f * u, 120.0f * u}, kOctopusBelly);
    // The sign mirrors the eye and cheek positions, but the offsets of pupil and highlight keep
    // their direction, so both eyes look the same way.
    for (float side_ : {-1.0f, 1.0f})
    {
        const Vector2 eye{head.x + side_ * 105.0f * u, head.y + 40.0f * u};
        AddDisc(mesh, eye, {72.0f * u, 82.0f * u}, Color::white());
        AddDisc(mesh, {eye.x + 14.0f * u, eye.y - 8.0f * u}, {36.0f * u, 40.0f * u}, kInk);
        AddDisc(mesh, {eye.x + 26.0f * u, eye.y + 12.0f * u}, {12.0f * u, 12.0f * u}, Color::white(), 12);
        AddDisc(mesh, {head.x + side_ * 190.0f * u, head.y - 70.0f * u}, {40.0f * u, 22.0f * u}, Color{0.95f, 0.55f, 0.70f});
    }
    // The smile: a thin crescent.
    constexpr int kSmileSteps = 14;
    const int first = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i <= kSmileSteps; ++i)
    {
        // Sweeps from 216 to 324 degrees, the lower part of an ellipse, with its lowest point at
        // 270 degrees when i = 7.
        const float a = std::numbers::pi_v<float> * (1.2f + 0.6f * static_cast<float>(i) / kSmileSteps);
        const Vector2 c{head.x, head.y - 40.0f * u};
        // The two edges share x and differ only in vertical radius, 70 against 52. The crescent is
        // therefore 18 units thick in the middle and about 10.6 at the ends for u = 1.
        mesh.vertices.push_back(UIVertex{{c.x + 80.0f * u * std::cos(a), c.y + 70.0f * u * std::sin(a)}, kInk, {0.5f, 0.5f}});
        mesh.vertices.push_back(UIVertex{{c.x + 80.0f * u * std::cos(a), c.y + 52.0f * u * std::sin(a)}, kInk, {0.5f, 0.5f}});
        if (i > 0)
        {
            const int b = first + 2 * (i - 1);
            mesh.triangles.insert(mesh.triangles.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    // The vertex lists were filled directly, so the graphic has to be told that its geometry
    // changed.
    mesh.SetVerticesDirty();
}

void BuildLogo(GameObject* loaderObject)
{
    // "Logo" and "Title" are the path ends that LogoController animates; renaming one here needs
    // the same change there.
    GameObject* logo = Placed(loaderObject, "Logo", {0.5f, 0.58f}, {}, {kLogoSide, kLogoSide});
    GraphicsDevice* device = GraphicsDevice::Current();
    const std::optional<std::filesystem::path> picture = FindMascotPicture();
    // Loading a picture needs a graphics device as well as a file; lacking either, the octopus is
    // built as a mesh.
    if (device && picture)
    {
        Image* image = logo->AddComponent<Image>();
        image->sprite = Sprite::FromTexture(device->LoadPicture(*picture, static_cast<int>(kLogoSide), static_cast<int>(kLogoSide)), "mascot");
        image->preserveAspect = true;
        image->raycastTarget = false;
    }
    else
    {
        auto* mesh = logo->AddComponent<MeshGraphic>();
        mesh->raycastTarget = false;
        BuildOctopusMesh(*mesh, kLogoSide);
    }
    GameObject* title = Placed(loaderObject, "Title", {0.5f, 0.3f}, {}, {1400.0f, 220.0f});
    AddLabel(title, GameName::kPlaceholder, 150, TextAnchor::MiddleCenter, Color::white(), true);
    // Added after the label, because GameName looks for a Text when it is enabled and gives up if
    // there is none.
    title->AddComponent<GameName>();
}

std::shared_ptr<const AnimatorController> LogoController(Ref<Loader> loader)
{
    // Paths start at the layer that carries the Animator, hence "Loader/Logo". The logo stays at
    // scale 0 until 0.25 s, overshoots to 1.12, settles at 1 by 1.25 s, then rocks 6 degrees each
    // way until 2.35 s. The event at 2.6 s comes after all of this motion.
    auto clip = AnimationClip::Builder("Logo", kLogoSeconds)
        .Alpha("Background", AnimationCurve::Linear(0.0f, 0.0f, 0.25f, 1.0f))
        .Scale("Loader/Logo", AnimationCurve({{0.0f, 0.0f}, {0.25f, 0.0f}, {0.8f, 1.12f}, {1.05f, 0.96f}, {1.25f, 1.0f}}))
        .Rotation("Loader/Logo", AnimationCurve({{0.0f, 0.0f}, {1.25f, 0.0f}, {1.6f, 6.0f}, {2.0f, -6.0f}, {2.35f, 0.0f}}))
        .Alpha("Loader/Title", AnimationCurve::Linear(0.9f, 0.0f, 1.4f, 1.0f))
        .Event(kLogoSeconds, "EndOfLogo", [loader] {
            // The callback holds a Ref and tests it, so it does not call into a Loader that is
            // gone.
            if (loader)
                loader->EndOfLogo();
        })
        .Build();
    return AnimatorController::Builder().State("Logo", clip).Build();
}

std::shared_ptr<const AnimatorController> PopupController()
{
    // With length 0 this state only switches both objects off; closing the popup has no clip
    // motion of its own.
    auto hidden = AnimationClip::Builder("Hidden", 0.0f)
        .Active("Shade", AnimationCurve::Constant(0.0f, 0.0f, 0.0f))
        .Active("PrivacyPanel", AnimationCurve::Constant(0.0f, 0.0f, 0.0f))
        .Build();
    // Both objects are held active for the whole clip while the shade fades from 0 to 0.55. The
    // panel grows from 0.6 to 1.05 at 0.21 s and settles at 1 at 0.3 s.
    auto shown = AnimationClip::Builder("Shown", kPopupSeconds)
        .Active("Shade", AnimationCurve::Constant(0.0f, kPopupSeconds, 1.0f))
        .Active("PrivacyPanel", AnimationCurve::Constant(0.0f, kPopupSeconds, 1.0f))
        .Alpha("Shade", AnimationCurve::Linear(0.0f, 0.0f, kPopupSeconds, kShade.a))
        .Scale("PrivacyPanel", AnimationCurve({{0.0f, 0.6f}, {kPopupSeconds * 0.7f, 1.05f}, {kPopupSeconds, 1.0f}}))
        .Build();
    // "privacy" must match the name that Loader::SetPrivacyShown sets; the two transitions make
    // the popup follow that bool both ways.
    return AnimatorController::Builder()
        .Bool("privacy")
        .State("Hidden", hidden)
        .State("Shown", shown)
        .DefaultState("Hidden")
        .Transition("Hidden", "Shown").When("privacy", true)
        .Transition("Shown", "Hidden").When("privacy", false)
        .Build();
}

GameObject* BuildPopups(GameObject* layer, Loader* loader)
{
    GameObject* popups = Stretched(layer, "Popups");
    popups->AddComponent<Animator>()->SetController(PopupController());

    GameObject* shade = Stretched(popups, "Shade");
    shade->AddComponent<Image>()->color = kShade; // also catches taps around the panel
    // Shade and panel are built inactive, matching the default Hidden state before the Animator
    // has run.
    shade->SetActive(false);

    // The card picture is 5:4, so the panel keeps that shape.
    GameObject* panel = Placed(popups, "PrivacyPanel", {0.5f, 0.5f}, {}, {1400.0f, 1120.0f});
    AddPicture(panel, "pictures/ui/card", kPanel);
    panel->SetActive(false);

    AddLabel(Placed(panel, "Title", {0.5f, 0.86f}, {}, {1200.0f, 150.0f}), "Hello, grown-ups!", 100,
        TextAnchor::MiddleCenter, kInk, true);
    Text* body = AddLabel(Placed(panel, "Body", {0.5f, 0.64f}, {}, {1160.0f, 340.0f}),
        "[GAME NAME] keeps your child's progress on this device. It shows no outside ads, "
        "and it sends nothing anywhere unless a grown-up sets that up.",
        58, TextAnchor::MiddleCenter, kInk);
    body->gameObject()->AddComponent<GameName>();

    GameObject* link = Placed(panel, kPrivacyPolicyLinkName, {0.5f, 0.445f}, {}, {900.0f, 110.0f});
    // The transparent image shows nothing but gives the link an area that receives taps; the
    // toggle row below uses the same means.
    link->AddComponent<Image>()->color = Color::clear();
    AddLabel(Stretched(link, "Label"), "Read our privacy policy", 60, TextAnchor::MiddleCenter, kLink, true);
    Ref<Loader> loaderRef(loader);
    link->AddComponent<Button>()->onClick.AddListener([loaderRef] {
        if (loaderRef)
            loaderRef->OnLinkClicked();
    });

    // The whole row is the toggle, so the sentence can be tapped as well as the box.
    GameObject* row = Placed(panel, kPrivacyToggleName, {0.5f, 0.31f}, {}, {1160.0f, 150.0f});
    row->AddComponent<Image>()->color = Color::clear();
    auto* toggle = row->AddComponent<Toggle>();
    GameObject* box = Placed(row, "Box", {0.0f, 0.5f}, {}, {130.0f, 130.0f});
    box->transform().anchoredPosition = {80.0f, 0.0f};
    box->AddComponent<Image>()->color = kToggleBox;
    GameObject* check = Placed(box, "Check", {0.5f, 0.5f}, {}, {90.0f, 90.0f});
    Image* checkImage = check->AddComponent<Image>();
    checkImage->color = kPlay;
    // Taps on the check mark pass through to the row, which carries the Toggle.
    checkImage->raycastTarget = false;
    toggle->graphic = checkImage;
    // Starts off without calling listeners, in agreement with the play button, which is also built
    // inactive.
    toggle->SetIsOnWithoutNotify(false);
    toggle->onValueChanged.AddListener([loaderRef](bool) {
        if (loaderRef)
            loaderRef->OnTogglePrivacy();
    });
    GameObject* agree = Placed(row, "Label", {0.5f, 0.5f}, {}, {900.0f, 150.0f});
    agree->transform().anchoredPosition = {60.0f, 0.0f};
    AddLabel(agree, "I am a parent or carer, and I agree", 54, TextAnchor::MiddleLeft, kInk);

    GameObject* play = Placed(panel, kPrivacyAcceptButtonName, {0.5f, 0.13f}, {}, {540.0f, 198.0f});
    AddPicture(play, "pictures/ui/button-yellow", kPlay);
    AddLabel(Stretched(play, "Label"), "Play!", 96, TextAnchor::MiddleCenter, kInk, true);
    play->AddComponent<Button>()->onClick.AddListener([loaderRef] {
        if (loaderRef)
            loaderRef->OnPlayClicked();
    });
    // Stays hidden until the toggle is switched on and OnTogglePrivacy shows it.
    play->SetActive(false);

    // Loader::Start and OnTogglePrivacy use both references together and do nothing while either
    // is empty, so they are set as a pair.
    loader->refToggle = row;
    loader->refPlayButton = play;
    return popups;
}
} // namespace

GameObject* CreateServicesObject(Scene& scene)
{
    GameObject* services = scene.CreateGameObject("Services");
    // The components share one object but find each other through Instance().
    // MobileNotificationManager, for one, takes its texts and delay from GameInterface and has
    // defaults for when there is none.
    services->AddComponent<GameInterface>();
    services->AddComponent<FirebaseSystem>();
    services->AddComponent<AdSystem>();
    services->AddComponent<MobileNotificationManager>();
    services->AddComponent<CrossPromo>();
    return services;
}

void BuildLoaderScene(Scene& scene, const std::string& sceneToLoad)
{
    CreateServicesObject(scene);
    // Input for the popup; it ends with this scene, and the game scene brings its own.
    scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();

    GameObject* layer = scene.CreateGameObject("LoaderLayer");
    layer->AddComponent<Canvas>()->sortingOrder = 1000; // above every scene that arrives beneath it
    // Matches width to begin with; Loader::Start changes it to 1, matching height, on a landscape
    // screen.
    layer->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.0f;

    // The layer's children are created from back to front: background, loader, popups, and finally
    // the gate.
    GameObject* background = Stretched(layer, "Background");
    background->transform().sizeDelta = CanvasScaler::kReferenceResolution; // the picture's raster size
    const Image* sea = AddPicture(background, "pictures/backgrounds/sea", kSea);
    // Must follow AddPicture, which needed the fixed size; only afterwards may the background
    // follow the screen.
    background->transform().StretchToParent();

    GameObject* loaderObject = Stretched(layer, "Loader");
    // Awake needs only the parent, which already exists here. The fields set below are read from
    // Start onwards.
    auto* loader = loaderObject->AddComponent<Loader>();
    loader->sceneToLoad = sceneToLoad;
    loader->backgroundColor = sea->color; // white over the sea picture, else the plain sea colour
    loader->refBackground = background;
    BuildLogo(loaderObject);
    loader->refPopups = BuildPopups(layer, loader);
    // The policy link opens its page only behind the gate, drawn over the popup.
    ParentalGate::Build(layer);

    // The controller comes last, when the objects named in its clip paths exist.
    layer->AddComponent<Animator>()->SetController(LogoController(Ref<Loader>(loader)));
}

} // namespace HyperCasual
