#pragma once

#include <SDL3/SDL_events.h>

#include "app/InputDevices.h"

struct Game;
struct SDL_Window;
struct SDL_Renderer;

// Handles one pumped event: key presses go to the screens, controller buttons, sticks and hats are
// turned into the same key presses, devices are opened and closed as they come and go, and a waiting
// binding capture takes its button. Quit and every other event type are left alone.
void HandleInputEvent(Game& game, InputDevices& devices, SDL_Window* window, SDL_Renderer* renderer,
                      const SDL_Event& event);
