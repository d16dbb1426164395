#pragma once
/// BlackBarHider: every frame enables the canvas on its own object exactly
/// while GameInterface reports a visible banner, so a black bar lies behind it.

#include "platform/engine/Component.h"

namespace HyperCasual
{

class BlackBarHider : public ComponentOf<BlackBarHider>
{
protected:
    void Update() override;
};

} // namespace HyperCasual
