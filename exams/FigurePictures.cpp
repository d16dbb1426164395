/*
 * Turns a content list of figure kinds into names, sprites and tints the counting pages can draw,
 * and puts a chosen kind on their images. Load takes its entries from ReadList, which never
 * returns an empty list, and gives each one a rasterised picture or, failing that, the shared
 * white disc tinted in the kind's colour. A page then draws an index with RandomFigureKind and
 * hands that kind to ShowFigureKind. The disc is made on first need and kept in _disc until
 * OnDestroy.
 */
#include "exams/FigurePictures.h"

#include <algorithm>
#include <cmath>

#include "exams/internal/ShapeTextures.h"
#include "platform/engine/util/Random.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

namespace
{
constexpr int kDiscPixels = 128; // the fallback disc is tinted and scaled, so one size serves

struct Listed
{
    std::string name;
    std::string plural;
    std::string picture;
    Color color;
};

// The kinds a broken list falls back to: plain discs the child still counts.
const Listed kBuiltIn[] = {
    {"ball", "balls", "", Color::FromBytes(255, 127, 80)},
    {"bubble", "bubbles", "", Color::FromBytes(80, 170, 240)},
    {"dot", "dots", "", Color::FromBytes(250, 190, 40)},
};

Color ReadColor(const JsonValue& entry)
{
    const JsonValue* rgb = Json::Find(entry, "color");
    // A colour has to be an array of exactly three entries. Anything else gets the tint of the
    // built-in ball, so a slip here does not cost the kind its place in the list.
    if (rgb == nullptr || !rgb->is_array() || rgb->size() != 3)
        return Color::FromBytes(255, 127, 80);
    return Color::FromBytes(Json::AsInt((*rgb)[0]), Json::AsInt((*rgb)[1]), Json::AsInt((*rgb)[2]));
}

std::vector<Listed> ReadList(std::string_view listName)
{
    Expected<std::string> text = Resources::LoadText(listName);
    if (!text.HasValue())
    {
        Log::Warning("figures: cannot read " + std::string(listName) + "; counting plain discs");
        return {std::begin(kBuiltIn), std::end(kBuiltIn)};
    }
    Expected<JsonValue> document = ParseJson(text.Value(), listName);
    // `kinds` points into `document`, which therefore has to outlive the loop below. A text that
    // does not parse and one without "kinds" both give null here.
    const JsonValue* kinds = document.HasValue() ? Json::Find(document.Value(), "kinds") : nullptr;
    std::vector<Listed> listed;
    if (kinds != nullptr && kinds->is_array())
        for (const JsonValue& entry : *kinds)
        {
            Listed kind{Json::GetString(entry, "name"), Json::GetString(entry, "plural"),
                Json::GetString(entry, "picture"), ReadColor(entry)};
            // Both words are required, while an empty picture name is allowed: Load gives such a
            // kind the disc.
            if (!kind.name.empty() && !kind.plural.empty())
                listed.push_back(std::move(kind));
        }
    if (listed.empty())
    {
        Log::Warning("figures: " + std::string(listName) + " lists no kinds ("
                     + (document.HasValue() ? std::string("expected \"kinds\": [{name, plural, picture}]") : document.Error())
                     + "); counting plain discs");
        return {std::begin(kBuiltIn), std::end(kBuiltIn)};
    }
    return listed;
}
} // namespace

void ShowFigureKind(const std::vector<Ref<Image>>& images, const FigureKind& kind)
{
    for (const Ref<Image>& ref : images)
        if (Image* image = ref.get())
        {
            image->sprite = kind.sprite;
            image->color = kind.color;
            image->preserveAspect = true;
            // Sprite and colour were written straight to the fields, so the image has to be told
            // to rebuild its mesh.
            image->SetVerticesDirty();
        }
}

int RandomFigureKind(std::size_t kinds)
{
    // The 0 for an empty list is not a usable index, so callers check for emptiness before they
    // look up the kind.
    return kinds == 0 ? 0 : Random::Range(0, static_cast<int>(kinds));
}

Sprite FigurePictures::Disc()
{
    if (_disc.valid())
        return _disc;
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device)
        return {};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kDiscPixels * kDiscPixels * 4));
    const float r = kDiscPixels * 0.5f;
    for (int y = 0; y < kDiscPixels; ++y)
        for (int x = 0; x < kDiscPixels; ++x)
        {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kDiscPixels + x) * 4)];
            // Transparent pixels are white too, so the tint alone sets the colour and filtering at
            // the rim blends in no dark fringe.
            p[0] = p[1] = p[2] = 255;
            // The alpha falls from full to none across one pixel at the rim. With r = 64 it is
            // 63.5 - d, clamped: d = 62 gives 255, d = 63 gives 127 and d = 64 gives 0.
            p[3] = static_cast<std::uint8_t>(std::clamp(r - 1.0f - d + 0.5f, 0.0f, 1.0f) * 255.0f);
        }
    const Texture texture = device->CreateTexture(kDiscPixels, kDiscPixels, rgba);
    if (!texture.valid())
        return {};
    _owned.push_back(texture);
    _disc = Sprite::FromTexture(texture, "figure disc");
    return _disc;
}

std::vector<FigureKind> FigurePictures::Load(std::string_view listName)
{
    std::vector<FigureKind> kinds;
    GraphicsDevice* device = GraphicsDevice::Current();
    // Reference units become device pixels here: at 2 pixels per unit the side of 300 is
    // rasterised as 600 x 600.
    const int pixels = static_cast<int>(kPictureSide * ShapeTextures::PixelsPerUnit());
    for (const Listed& listed : ReadList(listName))
    {
        FigureKind kind{listed.name, listed.plural, {}, listed.color};
        if (!listed.picture.empty())
        {
            Expected<std::filesystem::path> path = Resources::FindPicture(listed.picture);
            Texture texture;
            if (path.HasValue() && device)
                texture = device->LoadPicture(path.Value(), pixels, pixels);
            if (texture.valid())
            {
                kind.sprite = Sprite::FromTexture(texture, listed.picture);
                // A picture brings its own colours, so white replaces the list's tint, which would
                // otherwise discolour it.
                kind.color = Color::white();
            }
            else if (device)
                Log::Warning("figures: picture " + listed.picture + " does not load; drawing a plain "
                             + listed.name + "-coloured disc");
        }
        // Catches both an empty picture name and a failed load. Without a device the disc is
        // invalid as well, but the kind is still returned with its words.
        if (!kind.sprite.valid())
            kind.sprite = Disc();
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

void FigurePictures::OnDestroy()
{
    if (GraphicsDevice* device = GraphicsDevice::Current())
        for (const Texture& texture : _owned)
            device->ReleaseTexture(texture);
    _owned.clear();
    // The disc's texture has been given up, so the cached sprite must go too, or Disc() would keep
    // returning it.
    _disc = {};
}
