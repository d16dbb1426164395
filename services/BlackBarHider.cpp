/*
 * Polls the banner state and writes to the canvas just when the wanted state differs, treating a
 * missing canvas as nothing to do.
 */
#include "services/BlackBarHider.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "services/GameInterface.h"

namespace HyperCasual
{

void BlackBarHider::Update()
{
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas)
        return;
    GameInterface* game = GameInterface::Instance();
    const bool visible = game && game->IsBannerVisible();
    if (canvas->enabled() != visible)
        canvas->SetEnabled(visible);
}

} // namespace HyperCasual
