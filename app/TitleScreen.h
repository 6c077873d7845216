#pragma once

struct Game;
struct SDL_Renderer;

// The title screen: the product name in two large words, the version under the second, and the
// main menu list with the ">" cursor on the shown row.
void DrawMainMenu(SDL_Renderer* renderer, const Game& game);
