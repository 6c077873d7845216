#pragma once

struct Game;
struct InputDevices;
struct SDL_Renderer;

// The pause panel over the frozen run: title, the four entries with the ">" cursor on
// pauseMenuSelection, the key hint and, with a controller open, its hint line.
void DrawPausePanel(SDL_Renderer* renderer, const Game& game, const InputDevices& devices);
