#include "app/OptionsKeys.h"

#include "app/Game.h"
#include "app/KeyGroups.h"
#include "audio/SfxQueue.h"

void HandleOptionsKey(Game& game, SDL_Window*, SDL_Renderer*, uint32_t scancode)
{
    if (!IsBackKey(scancode)) {
        return;
    }
    QueueSfx(game, UiBack);
    if (game.captureActive || game.optionsPage != PageMenu) {
        return;
    }
    game.screenState = game.optionsReturnState;
}
