#include "app/ScreenDraw.h"

#include "app/App.h"

void DrawScreen(App& app)
{
    switch (app.game.screenState) {
    case ScreenMainMenu:
    case ScreenOptions:
    case ScreenHelp:
    case ScreenPlaying:
    case ScreenPaused:
    case ScreenCredits:
    case ScreenGameOver:
    default:
        // A value above ScreenGameOver draws nothing.
        break;
    }
}
