#pragma once
#include <cstdint>

struct Game;
struct SDL_Window;
struct SDL_Renderer;

// Key handling of the options screen: the UI sound first, then a running binding capture takes the
// key, else the page shown moves its cursor, edits its copy, applies, reverts, resets or goes back.
// The window is needed by the graphics page's steps, the renderer only by its APPLY.
void HandleOptionsKey(Game& game, SDL_Window* window, SDL_Renderer* renderer, uint32_t scancode);
