#pragma once
/// Material: how a graphic is drawn, as a small value: a name (for logs and
/// content lookups) and a main texture. Copyable, so a brush or a skin can be
/// a copy of another material with a different texture.

#include "platform/device/Texture.h"

#include <string>

struct Material
{
    std::string name;
    /// The texture drawn when the graphic has none of its own; invalid draws
    /// untextured (vertex colour only).
    Texture mainTexture;

    friend bool operator==(const Material&, const Material&) = default;
};
