/*
 * Turns the JSON brush list into BrushInfo records, and those into stroke materials. Load reads
 * the resource text and passes it to Parse; a failure in either ends in Fallback, so callers
 * receive at least one brush. LoadMaterials then returns one material per brush in the same order,
 * which lets the brushes screen pair the two lists by index.
 */
#include "progress/BrushList.h"

#include <filesystem>
#include <set>

#include "platform/device/GraphicsDevice.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

namespace
{
/// Texture side in pixels: the ribbon repeats it once per ribbon width, a few dozen pixels.
constexpr int kTexturePixels = 64;

std::vector<BrushInfo> Fallback()
{
    return {BrushInfo{std::string(BrushList::kFallbackName), "Ink", "ink/brushes/ink"}};
}
} // namespace

std::vector<BrushInfo> BrushList::Parse(std::string_view text, std::string_view source)
{
    const std::string file(source);
    Expected<JsonValue> parsed = ParseJson(text, file);
    if (!parsed)
    {
        Log::Error(parsed.Error() + " (drawing with the plain ink brush)");
        return Fallback();
    }
    const JsonValue* list = Json::Find(parsed.Value(), "brushes");
    if (!list || !list->is_array())
    {
        Log::Error(file + ": no \"brushes\" list (drawing with the plain ink brush)");
        return Fallback();
    }
    std::vector<BrushInfo> brushes;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const JsonValue& entry = (*list)[i];
        BrushInfo brush{Json::GetString(entry, "name"), Json::GetString(entry, "title"),
            Json::GetString(entry, "picture")};
        if (brush.name.empty() || brush.picture.empty())
        {
            // The number is the zero-based position in the JSON array, so skipped entries count
            // too.
            Log::Warning(file + ": brush " + std::to_string(i) + " has no name or picture; skipped");
            continue;
        }
        // A name enters the set only after the check above, so an entry without a picture does not
        // block a later complete entry of the same name.
        if (!names.insert(brush.name).second)
        {
            Log::Warning(file + ": brush \"" + brush.name + "\" is listed twice; the first one is kept");
            continue;
        }
        if (brush.title.empty())
            brush.title = brush.name;
        brushes.push_back(std::move(brush));
    }
    // Reached by an empty array as well as by one whose entries were all skipped.
    if (brushes.empty())
    {
        Log::Error(file + ": the brush list is empty (drawing with the plain ink brush)");
        return Fallback();
    }
    return brushes;
}

std::vector<BrushInfo> BrushList::Load()
{
    Expected<std::string> text = Resources::LoadText(kResource);
    if (!text)
    {
        Log::Error(text.Error() + " (drawing with the plain ink brush)");
        return Fallback();
    }
    return Parse(text.Value(), std::string(kResource) + ".json");
}

std::vector<Material> BrushList::LoadMaterials(const std::vector<BrushInfo>& brushes)
{
    std::vector<Material> materials;
    GraphicsDevice* device = GraphicsDevice::Current();
    for (const BrushInfo& brush : brushes)
    {
        Material material;
        material.name = brush.name;
        // Without a device the pictures are not even looked up, so no warnings appear and the
        // materials carry just their names.
        if (device)
        {
            Expected<std::filesystem::path> picture = Resources::FindPicture(brush.picture);
            if (picture)
                material.mainTexture = device->LoadPicture(picture.Value(), kTexturePixels, kTexturePixels);
            else
                Log::Warning("brushes: " + picture.Error() + " (brush " + brush.name + " draws plain ribbons)");
        }
        // Added even when the picture was not found: leaving one out would shift the later
        // materials against their brushes.
        materials.push_back(std::move(material));
    }
    return materials;
}
