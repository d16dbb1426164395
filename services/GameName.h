#pragma once
/// GameName: each time its object becomes active, writes the product name
/// over every "[GAME NAME]" in the text label on the same object.

#include "platform/engine/Component.h"

namespace HyperCasual
{

class GameName : public ComponentOf<GameName>
{
public:
    static constexpr const char* kPlaceholder = "[GAME NAME]";

protected:
    void OnEnable() override;
};

} // namespace HyperCasual
