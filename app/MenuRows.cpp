/*
 * Maps title menu rows to items, with each lookup bounded by the same row count, which depends on
 * HasRunState.
 */
#include "app/MenuRows.h"

#include "app/Game.h"

uint32_t MainMenuItemCount(const Game& game)
{
    return game.HasRunState ? 6 : 5;
}

uint32_t ShownMainMenuRow(const Game& game)
{
    const uint32_t count = MainMenuItemCount(game);
    return game.mainMenuSelection < count ? game.mainMenuSelection : count - 1;
}

MainMenuItem MainMenuItemAt(const Game& game, uint32_t row)
{
    const uint32_t count = MainMenuItemCount(game);
    if (row >= count) {
        return MainMenuItem::Quit;
    }
    // Without a run, row 0 becomes item 1, NewGame, skipping ContinueGame.
    const uint32_t item = game.HasRunState ? row : row + 1;
    return static_cast<MainMenuItem>(item);
}
