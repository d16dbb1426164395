#pragma once
/// The title scene ("title"): the product name centred on a sea-blue frame.
/// It is the first scene of the game until the loader scene takes its place.

#include "platform/engine/Component.h"
#include "platform/device/DrawList.h"

class Scene;

/// Draws the product name centred in the window through a frame layer.
class TitleCard : public ComponentOf<TitleCard>
{
public:
    /// Background of the frame.
    static constexpr Color32 kBackground{28, 86, 140, 255};
    /// Colour of the product name.
    static constexpr Color32 kTextColor{255, 255, 255, 255};
    /// Text size as a share of the window's shorter side.
    static constexpr float kTextSizeRatio = 0.11f;

    TitleCard() = default;
    TitleCard(const TitleCard& other) : ComponentOf<TitleCard>(other), text(other.text) {}
    TitleCard& operator=(const TitleCard&) = delete;

    /// The text shown (the product name unless the scene says otherwise).
    std::string text;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _layer = 0;
    DrawList _list;
};

/// Builds the title scene.
void BuildTitleScene(Scene& scene);
