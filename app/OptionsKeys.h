#pragma once
#include <cstdint>

struct Game;
struct SDL_Window;
struct SDL_Renderer;

// Key handling of the options screen. For now only its page list's Back works: it returns to
// optionsReturnState with the back sound.
void HandleOptionsKey(Game& game, SDL_Window* window, SDL_Renderer* renderer, uint32_t scancode);
