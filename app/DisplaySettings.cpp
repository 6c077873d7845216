#include "app/DisplaySettings.h"

#include "app/Game.h"
#include "app/LogicalCanvas.h"

// Stand-ins until the display modes are read and applied.
bool GraphicsEditDiffers(const Game&)
{
    return false;
}

void RebuildDisplayModes(Game&, SDL_Window*) {}

void RebuildRefreshRates(Game&) {}

void BeginGraphicsEdit(Game&, SDL_Window*) {}

void ChangeGraphicsOption(Game&, SDL_Window*, int) {}

void RevertGraphicsEdit(Game&, SDL_Window*) {}

void ApplyDisplaySettings(Game& game, SDL_Window* window, SDL_Renderer* renderer)
{
    if (!window) {
        return;
    }
    ApplyLogicalPresentation(window, renderer);
    game.resetFrameTimer = true;
}
