#pragma once
/// The picture kinds of the counting pages (apples, fish, stars ...) and the component that
/// loads them. The kinds are listed in content/pictures/figures/figures.json; a picture that
/// fails to load becomes a plain disc in the kind's colour, counted the same.

#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/device/GraphicsDevice.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

/// One kind of figure: its picture and the word a task text uses for many of them.
struct FigureKind
{
    std::string name;   ///< "apple"
    std::string plural; ///< "apples" ("How many apples?")
    Sprite sprite;      ///< the picture, or the plain disc; invalid without a graphics device
    Color color = Color::white(); ///< tint of the image: white on a picture, the kind's colour on the disc
};

/// Puts `kind` on every image of `images` (absent images are skipped).
void ShowFigureKind(const std::vector<Ref<Image>>& images, const FigureKind& kind);

/// Draws a kind index in [0, kinds) from the engine's random source; 0 when there are none.
int RandomFigureKind(std::size_t kinds);

class FigurePictures : public ComponentOf<FigurePictures>
{
public:
    /// Side at which the pictures are rasterised, in reference units (the largest figure).
    static constexpr float kPictureSide = 300.0f;

    /// Loads the kinds listed in `listName` (a content text, "pictures/figures/figures"); with
    /// a missing or broken list, one line is logged and a built-in list of plain discs is used.
    /// The textures live as long as this component.
    std::vector<FigureKind> Load(std::string_view listName = "pictures/figures/figures");

    FigurePictures() = default;
    FigurePictures(const FigurePictures&) = delete;
    FigurePictures& operator=(const FigurePictures&) = delete;

protected:
    void OnDestroy() override;

private:
    Sprite Disc();

    std::vector<Texture> _owned;
    Sprite _disc;
};
