#pragma once
#include <cstdint>

struct Game;

// Rows of the title menu; Continue is offered only while a run can be continued.
enum class MainMenuItem : uint32_t { ContinueGame, NewGame, Options, Help, Credits, Quit };
// Rows of the pause panel.
enum class PauseMenuItem : uint32_t { Resume = 0, Options = 1, Help = 2, MainMenu = 3 };
constexpr uint32_t PauseMenuItemCount = 4;

// Every MainMenuItem with a run to continue, else all but ContinueGame.
uint32_t MainMenuItemCount(const Game& game);
// The row that the title menu highlights: mainMenuSelection, held to the last row.
uint32_t ShownMainMenuRow(const Game& game);
// The item of a row; rows past the end are Quit.
MainMenuItem MainMenuItemAt(const Game& game, uint32_t row);
