#pragma once
/// The pets screen's builder: the aquarium (water, light, sand) with every decoration and pet
/// of content/aquarium/decorations.json, the bottom bar with one page of decoration buttons per
/// category and its category tabs, the star balance and the back button. Objects are named for
/// the robot and tests: "Pets Screen", "Tank", "Deco <picture>" (a button), "Scene <picture>"
/// (its object in the tank), "Category <i>", "Pets Back", "Pets Stars".

#include <string>
#include <string_view>
#include <vector>

class FooterMenu;
class GameObject;
class PanelPets;
class ShapeTextures;

/// One decoration of the content list.
struct DecorationInfo
{
    std::string picture; ///< the picture in pictures/aquarium/ and the key of its saved state
    int price = 50;
    bool video = false;
    bool toggle = false;
    bool preOwned = false;
    bool pet = false;
    float speed = 0.0f, moveTime = 0.0f, idleTime = 0.0f;
};

struct DecorationCategory
{
    std::string name;
    std::string icon;
    std::vector<DecorationInfo> items;
};

struct DecorationList
{
    std::vector<DecorationCategory> categories;
    std::vector<std::string> gifts;

    /// Parses the list; `source` names it in messages. A picture listed twice keeps its first
    /// entry (one warning); an unreadable document logs one error and gives an empty list.
    static DecorationList Parse(std::string_view text, std::string_view source);
    /// The content list (empty, with one error, when it cannot be read).
    static DecorationList Load();
};

namespace PetsScreen
{
/// Builds the screen on `page` (the pets tab's page) from `list`; `footer` is the tab bar the
/// screen hides while open and goes back through (may be null).
PanelPets* Build(GameObject* page, ShapeTextures& shapes, FooterMenu* footer, const DecorationList& list);
} // namespace PetsScreen
