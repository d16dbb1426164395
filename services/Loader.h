#pragma once
/// HyperCasual::Loader: the first scene's loader. It shows the logo; when the
/// logo animation ends (its "EndOfLogo" event) it shows the privacy popup,
/// on the first start only, or starts loading the game scene at once. The
/// whole loader layer (its parent object: background, logo, popups)
/// survives the scene load, stays above the arriving scene, and is destroyed
/// once the load is done. Saved state: "hypercasual_privacyaccepted".

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneManager.h"
#include "platform/anim/Animator.h"
#include "progress/SaveKeys.h"

#include <optional>
#include <string>

namespace HyperCasual
{

class Loader : public ComponentOf<Loader>, public AnimationEventReceiver
{
public:
    /// The saved flag: 1 once the privacy popup was accepted.
    static constexpr std::string_view kPrivacyAcceptedKey = SaveKeys::PrivacyAccepted;

    // ---- authored fields
    /// The scene loaded after the logo (and the popup).
    std::string sceneToLoad = "game";
    /// Offer the privacy popup until it was accepted once.
    bool usePrivacyPopup = true;
    /// The loader background's colour (its alpha is set to 0 at the first frame).
    Color backgroundColor = Color::white();
    /// The popup layer: an Animator with the bool "privacy" (true shows the popup).
    Ref<GameObject> refPopups;
    /// The popup's play button: shown exactly while the toggle is on.
    Ref<GameObject> refPlayButton;
    /// Carries the acceptance Toggle.
    Ref<GameObject> refToggle;
    /// Carries the background Image.
    Ref<GameObject> refBackground;

    /// Run when the logo animation ends.
    void EndOfLogo();
    /// Run when the acceptance toggle changes.
    void OnTogglePrivacy();
    /// Run when the privacy-policy link is pressed.
    void OnLinkClicked();
    /// Run when the popup's play button is pressed.
    void OnPlayClicked();

    /// True while the privacy popup waits for the play button.
    bool isShowingPrivacy() const { return _showingPrivacy; }
    /// True once the game scene's load was started.
    bool isLoading() const { return loadOperation.has_value(); }

    bool OnAnimationEvent(std::string_view functionName) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StartLoading();
    void SetPrivacyShown(bool shown);

    std::optional<AsyncOperation> loadOperation;
    bool _showingPrivacy = false;
};

} // namespace HyperCasual
