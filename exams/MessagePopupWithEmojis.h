#pragma once
/// MessagePopupWithEmojis: the short praise or encouragement popup of the exams and the skill
/// test. `Show` picks one message picture at random (and plays the voice line of the same
/// index), gives every emoji face a random expression, plays an effect sound and, when asked,
/// celebration particles; the popup pops in, stays about a second and fades out by itself.
///
/// Timing (smoothed frame time): fade-in 0.1 s, stay 1 s, fade-out 0.2 s. Particles play for the
/// fade-in and the stay only. `Show` during a fade starts over with a new message and faces;
/// `Hide` ends the popup at once.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

class SoundContaner;

class MessagePopupWithEmojis : public ComponentOf<MessagePopupWithEmojis>
{
public:
    static constexpr float kFadeInSeconds = 0.1f;
    static constexpr float kStaySeconds = 1.0f;
    static constexpr float kFadeOutSeconds = 0.2f;
    /// Pop-in of the popup's own object: scale 0 → kPopOvershoot → 1 over this time (seconds),
    /// the peak at kPopPeakShare of it.
    static constexpr float kPopInSeconds = 0.25f;
    static constexpr float kPopOvershoot = 1.1f;
    static constexpr float kPopPeakShare = 0.6f;

    // ---- Authored ----------------------------------------------------------
    /// Message pictures; exactly one is shown per popup (may be empty).
    std::vector<Ref<Image>> textsImages;
    /// Emoji faces; each gets an expression drawn from smileySprites at every Show.
    std::vector<Ref<Image>> smileyImages;
    std::vector<Sprite> smileySprites;
    /// Voice line k belongs to message picture k (optional).
    Ref<SoundContaner> voiceSounds;
    /// Effect sounds, one played at random per Show (optional).
    Ref<SoundContaner> fxSounds;
    /// Celebration particles (may be empty).
    std::vector<Ref<ParticleSystem>> particles;

    // ---- Interface ---------------------------------------------------------
    /// True from Show until the fade-out ends or Hide.
    bool IsShown() const { return _isShown; }
    /// Index in textsImages of the message shown by the last Show (−1 before any).
    int shownMessage() const { return _shownMessage; }

    /// Shows a new message and faces; `showParticle` adds the celebration particles.
    void Show(bool showParticle);
    /// Ends the popup at once: messages and faces hidden and transparent, particles hidden.
    void Hide();

    MessagePopupWithEmojis() = default;
    MessagePopupWithEmojis(const MessagePopupWithEmojis&) = default;
    MessagePopupWithEmojis& operator=(const MessagePopupWithEmojis&) = delete;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Routine Fade(float fadeIn, float stay, float fadeOut, bool showParticle);
    /// Colour of every message picture (with what is drawn on it) and every face.
    void SetAlpha(float alpha);
    void SetParticlesShown(bool shown);
    void SetPopScale(float elapsed);

    bool _isShown = false;
    int _shownMessage = -1;
    RoutineHandle _fade;
};
