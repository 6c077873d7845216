#pragma once
#include <cstdint>

struct Game;
struct SDL_Window;
struct SDL_Renderer;

// Passes scancodes 1..LastKeyboardBindingScancode to HandleScreenKey and ignores every other value.
void HandleKeyDown(Game& game, SDL_Window* window, SDL_Renderer* renderer, uint32_t scancode);
// The screen state machine: acts on one key press for the screen shown.
void HandleScreenKey(Game& game, SDL_Window* window, SDL_Renderer* renderer, uint32_t scancode);
