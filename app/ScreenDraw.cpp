#include "app/ScreenDraw.h"

#include "app/App.h"
#include "app/CreditsScreen.h"
#include "app/GameOverPanel.h"
#include "app/HelpScreen.h"
#include "app/PausePanel.h"
#include "app/TitleScreen.h"

void DrawScreen(App& app)
{
    SDL_Renderer* renderer = app.renderer;
    const Game& game = app.game;
    switch (game.screenState) {
    case ScreenMainMenu:
        DrawMainMenu(renderer, game);
        break;
    case ScreenOptions:
        // The options screen.
        break;
    case ScreenHelp:
        DrawHelpScreen(renderer, game, app.devices);
        break;
    case ScreenPlaying:
        // The run: DrawGameplay (renderer, game).
        break;
    case ScreenPaused:
        // The run's picture first (DrawGameplay), frozen under the panel.
        DrawPausePanel(renderer, game, app.devices);
        break;
    case ScreenCredits:
        DrawCredits(renderer, game);
        break;
    case ScreenGameOver:
        // The run's last picture first (DrawGameplay), with the score in its HUD.
        DrawGameOverPanel(renderer, game, app.devices);
        break;
    default:
        // A value above ScreenGameOver draws nothing.
        break;
    }
}
