#pragma once
/// Builds the answer feedback popups of the exam screen: a banner with the message, emoji faces
/// on either side, a voice line per message, an effect sound and confetti.

#include "exams/MessagePopupWithEmojis.h"

class GameObject;

enum class FeedbackKind
{
    Correct, ///< praise: yellow banner, happy faces, a ding, confetti on the last answer
    Wrong    ///< encouragement: sea-green banner, thinking faces, a soft low tone
};

/// Makes a popup under `parent` (a canvas object): its rectangle fills the parent and the banner
/// sits at `bannerHeightShare` of the parent's height (0 bottom, 1 top). The popup takes no
/// pointer input, so the answer fields below it stay usable. Returns the popup component.
MessagePopupWithEmojis* BuildMessagePopup(GameObject* parent, FeedbackKind kind, float bannerHeightShare = 0.66f);
