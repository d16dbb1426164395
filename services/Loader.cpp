/*
 * Takes the first scene from the logo to the loaded game scene, with its progress held in
 * _showingPrivacy and loadOperation. EndOfLogo either opens the popup or starts the load; with the
 * popup open, OnPlayClicked saves the acceptance and starts the load. Update then polls the
 * operation and destroys the layer when it is done.
 */
#include "services/Loader.h"

#include "menus/ParentalGate.h"
#include "platform/engine/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "services/FirebaseSystem.h"
#include "services/GameInterface.h"

namespace HyperCasual
{

void Loader::Awake()
{
    if (GameObject* layer = gameObject()->parent())
        DontDestroyOnLoad(layer);
    // EndOfLogo can be reached by this registered name, by OnAnimationEvent or by the clip's own
    // callback; its guard makes repeated calls harmless.
    RegisterInvoke("EndOfLogo", &Loader::EndOfLogo);
}

void Loader::Start()
{
    if (refBackground)
        if (Image* background = refBackground->GetComponent<Image>())
            background->color = Color(backgroundColor.r, backgroundColor.g, backgroundColor.b, 0.0f);
    if (Screen::width() > Screen::height() && refPopups)
        if (CanvasScaler* scaler = refPopups->GetComponentInParent<CanvasScaler>(true))
            scaler->matchWidthOrHeight = 1.0f;
    // OnTogglePrivacy runs only on a change, so the button is matched to the toggle's initial
    // value here.
    if (refPlayButton && refToggle)
        if (const Toggle* toggle = refToggle->GetComponent<Toggle>())
            refPlayButton->SetActive(toggle->isOn());
}

void Loader::Update()
{
    if (loadOperation && loadOperation->isDone())
    {
        // A failed load also counts as done: it is logged and the layer goes away just the same.
        if (loadOperation->failed())
            Log::Error("Loader: the scene \"" + sceneToLoad + "\" could not be loaded");
        // Emptied so that this block cannot run again for the same load.
        loadOperation.reset();
        Destroy(gameObject()->parent() ? gameObject()->parent() : gameObject());
    }
}

bool Loader::OnAnimationEvent(std::string_view functionName)
{
    if (functionName != "EndOfLogo")
        return false;
    EndOfLogo();
    return true;
}

void Loader::EndOfLogo()
{
    if (_showingPrivacy || loadOperation)
        return; // the logo ends once; a second event changes nothing
    FirebaseSystem* firebase = FirebaseSystem::Instance();
    // A missing key reads as 0, which counts as not accepted.
    if (usePrivacyPopup && SettingsStore::Current().GetInt(kPrivacyAcceptedKey, 0) == 0)
    {
        if (firebase)
        {
            firebase->AnalyticsSetScreen("privacy_popup");
            firebase->AnalyticsLogEvent("privacy_shown");
        }
        SetPrivacyShown(true);
        Log::Info("Loader: privacy popup shown");
        return;
    }
    if (firebase)
        firebase->AnalyticsSetScreen("load_firstscene");
    StartLoading();
}

void Loader::OnTogglePrivacy()
{
    if (!refPlayButton || !refToggle)
        return;
    if (const Toggle* toggle = refToggle->GetComponent<Toggle>())
        refPlayButton->SetActive(toggle->isOn());
}

void Loader::OnLinkClicked()
{
    // The policy page is outside the game: a grown-up opens it through the gate.
    if (GameInterface* game = GameInterface::Instance())
        ParentalGate::OpenBehindGate(game->urlPrivacy);
}

void Loader::OnPlayClicked()
{
    // A second press finds the flag already cleared, so the load starts once.
    if (!_showingPrivacy)
        return;
    SettingsStore& store = SettingsStore::Current();
    // Saved before loading begins, so the next start reads 1 and skips the popup.
    store.SetInt(kPrivacyAcceptedKey, 1);
    store.Save();
    SetPrivacyShown(false);
    Log::Info("Loader: privacy accepted");
    if (FirebaseSystem* firebase = FirebaseSystem::Instance())
    {
        firebase->AnalyticsLogEvent("privacy_accepted");
        firebase->AnalyticsSetScreen("load_firstscene");
    }
    StartLoading();
}

void Loader::SetPrivacyShown(bool shown)
{
    _showingPrivacy = shown;
    if (refPopups)
        if (Animator* animator = refPopups->GetComponent<Animator>())
            animator->SetBool("privacy", shown);
}

void Loader::StartLoading()
{
    Log::Info("Loader: loading \"" + sceneToLoad + "\"");
    // Once set, this makes Update wait for the load and EndOfLogo return early.
    loadOperation = SceneManager::LoadSceneAsync(sceneToLoad);
    if (GameInterface* game = GameInterface::Instance())
        game->FirstSceneLoaded();
}

} // namespace HyperCasual
