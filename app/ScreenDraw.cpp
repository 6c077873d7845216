#include "app/ScreenDraw.h"

#include "app/App.h"
#include "app/CreditsScreen.h"
#include "app/GameOverPanel.h"
#include "app/HelpScreen.h"
#include "app/OptionsScreen.h"
#include "app/PausePanel.h"
#include "app/TitleScreen.h"
#include "gfx/GameplayDraw.h"

void DrawScreen(App& app)
{
    SDL_Renderer* renderer = app.renderer;
    const Game& game = app.game;
    switch (game.screenState) {
    case ScreenMainMenu:
        DrawMainMenu(renderer, game);
        break;
    case ScreenOptions:
        // The whole canvas, also when opened from the pause panel.
        DrawOptionsScreen(renderer, game, app.devices);
        break;
    case ScreenHelp:
        DrawHelpScreen(renderer, game, app.devices);
        break;
    case ScreenPlaying:
        DrawGameplay(renderer, game);
        break;
    case ScreenPaused:
        // The run's picture, frozen under the panel.
        DrawGameplay(renderer, game);
        DrawPausePanel(renderer, game, app.devices);
        break;
    case ScreenCredits:
        DrawCredits(renderer, game);
        break;
    case ScreenGameOver:
        // The run's last picture, with the score in its HUD.
        DrawGameplay(renderer, game);
        DrawGameOverPanel(renderer, game, app.devices);
        break;
    default:
        // A value above ScreenGameOver draws nothing.
        break;
    }
}
