#include "app/ScreenDraw.h"

#include "app/App.h"
#include "gfx/GameplayDraw.h"

void DrawScreen(App& app)
{
    switch (app.game.screenState) {
    case ScreenMainMenu:
    case ScreenOptions:
    case ScreenHelp:
        break;
    case ScreenPlaying:
        DrawGameplay(app.renderer, app.game);
        break;
    case ScreenPaused:
        DrawGameplay(app.renderer, app.game);
        break;
    case ScreenCredits:
        break;
    case ScreenGameOver:
        DrawGameplay(app.renderer, app.game);
        break;
    default:
        // A value above ScreenGameOver draws nothing.
        break;
    }
}
