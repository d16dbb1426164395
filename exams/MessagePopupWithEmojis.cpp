/*
 * Runs the life of one popup. `Show` picks a message and faces, starts the sounds and launches the
 * `Fade` routine, which then sets opacity, scale and particles frame by frame until it ends.
 * `Hide`, also reached through `OnDisable`, cuts that routine short and resets what it had
 * changed. `_fade` and `_isShown` tie these paths together, so each of them has to leave both up
 * to date.
 */
#include "exams/MessagePopupWithEmojis.h"

#include <algorithm>

#include "menus/SoundContaner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/engine/util/Random.h"

namespace
{
void SetGraphicAlpha(Graphic& graphic, float alpha)
{
    Color color = graphic.color;
    color.a = alpha;
    graphic.color = color;
}
} // namespace

void MessagePopupWithEmojis::Awake()
{
    // Messages are switched off as objects, whereas faces stay active and are hidden by their
    // opacity alone.
    for (const Ref<Image>& image : textsImages)
        if (image)
            image->gameObject()->SetActive(false);
    SetParticlesShown(false);
}

void MessagePopupWithEmojis::OnDisable()
{
    // The fade ends with the object; nothing may stay half shown for the next activation.
    if (_isShown)
        Hide();
}

void MessagePopupWithEmojis::Show(bool showParticle)
{
    if (!textsImages.empty())
    {
        // k is used directly as an index, so this relies on the upper bound being exclusive: five
        // messages give 0 to 4.
        const int k = Random::Range(0, static_cast<int>(textsImages.size()));
        // A finished fade leaves its message active though transparent, so the old one must go off
        // before the new one comes on.
        for (const Ref<Image>& image : textsImages)
            if (image)
                image->gameObject()->SetActive(false);
        if (const Ref<Image>& shown = textsImages[static_cast<std::size_t>(k)])
            shown->gameObject()->SetActive(true);
        _shownMessage = k;
        if (voiceSounds)
            voiceSounds->PlaySound(k);
    }
    for (const Ref<Image>& face : smileyImages)
    {
        const int expression = Random::Range(0, static_cast<int>(smileySprites.size()));
        if (face && !smileySprites.empty())
            face->sprite = smileySprites[static_cast<std::size_t>(expression)];
    }
    if (fxSounds)
        fxSounds->PlayRandomSound();

    // A fade still running would otherwise write opacity and scale in the same frames as the new
    // one.
    StopCoroutine(_fade);
    _isShown = true;
    _fade = StartCoroutine(Fade(kFadeInSeconds, kStaySeconds, kFadeOutSeconds, showParticle));
}

void MessagePopupWithEmojis::Hide()
{
    _isShown = false;
    StopCoroutine(_fade);
    _fade = {};
    for (const Ref<Image>& image : textsImages)
        if (image)
        {
            image->gameObject()->SetActive(false);
            // The pictures have just been deactivated, hence `true`, which includes inactive
            // objects in the search.
            for (Graphic* graphic : image->gameObject()->GetComponentsInChildren<Graphic>(true))
                SetGraphicAlpha(*graphic, 0.0f);
        }
    // Faces go transparent too: a face left at full colour would stay over the question
    // until the next popup of this kind.
    for (const Ref<Image>& face : smileyImages)
        if (face)
            SetGraphicAlpha(*face, 0.0f);
    SetParticlesShown(false);
    // A popup cut off during the pop-in would otherwise keep its half-grown size.
    transform().localScale = Vector3::one();
}

Routine MessagePopupWithEmojis::Fade(float fadeIn, float stay, float fadeOut, bool showParticle)
{
    if (showParticle)
        SetParticlesShown(true);
    // Counted apart from `t`, which restarts with each phase: the pop-in takes 0.25 s and so runs
    // on into the stay after the 0.1 s fade-in.
    float popElapsed = 0.0f;

    float t = 0.0f;
    while (t < fadeIn)
    {
        const float step = Time::smoothDeltaTime();
        t += step;
        popElapsed += step;
        SetAlpha(std::min(1.0f, t / fadeIn));
        SetPopScale(popElapsed);
        co_await WaitForFrame();
    }
    t = 0.0f;
    while (t < stay)
    {
        const float step = Time::smoothDeltaTime();
        t += step;
        popElapsed += step;
        SetPopScale(popElapsed);
        co_await WaitForFrame();
    }
    SetParticlesShown(false);
    t = 0.0f;
    while (t < fadeOut)
    {
        t += Time::smoothDeltaTime();
        SetAlpha(1.0f - std::min(1.0f, t / fadeOut));
        co_await WaitForFrame();
    }
    SetAlpha(0.0f);
    _isShown = false;
    _fade = {};
}

void MessagePopupWithEmojis::SetAlpha(float alpha)
{
    // The pictures and faces fade from transparent to white; what is drawn on a picture (its
    // caption) keeps its own colour and takes the same opacity.
    for (const Ref<Image>& image : textsImages)
        if (image)
        {
            for (Graphic* graphic : image->gameObject()->GetComponentsInChildren<Graphic>(true))
                SetGraphicAlpha(*graphic, alpha);
            // Pictures start as `Color::clear()`; raising the opacity alone would keep that
            // colour's red, green and blue instead of reaching white.
            image->color = Color::Lerp(Color::clear(), Color::white(), alpha);
        }
    for (const Ref<Image>& face : smileyImages)
        if (face)
            face->color = Color::Lerp(Color::clear(), Color::white(), alpha);
}

void MessagePopupWithEmojis::SetParticlesShown(bool shown)
{
    for (const Ref<ParticleSystem>& effect : particles)
    {
        if (!effect)
            continue;
        // Activation comes before `Play`, so the effect is started on an active object.
        effect->gameObject()->SetActive(shown);
        if (shown)
            effect->Play();
    }
}

void MessagePopupWithEmojis::SetPopScale(float elapsed)
{
    // Ease out to the overshoot, then settle back to the authored size.
    const float peak = kPopInSeconds * kPopPeakShare;
    float scale = 1.0f;
    if (elapsed < peak)
    {
        const float u = elapsed / peak;
        // Quadratic ease-out up to the peak at 0.15 s: after 0.075 s, u is 0.5 and the scale 1.1 ×
        // 0.75 = 0.825.
        scale = kPopOvershoot * (1.0f - (1.0f - u) * (1.0f - u));
    }
    else if (elapsed < kPopInSeconds)
    {
        const float u = (elapsed - peak) / (kPopInSeconds - peak);
        // Linear way back from 1.1 to 1: at 0.2 s, u is 0.5 and the scale 1.05.
        scale = kPopOvershoot + (1.0f - kPopOvershoot) * u;
    }
    transform().localScale = Vector3(scale, scale, 1.0f);
}
