#pragma once

struct Game;
struct InputDevices;
struct SDL_Renderer;

// The game-over panel over the run's last picture: title and the way back to the main menu
// (with the controller line when one is open). The score stays in the HUD beneath.
void DrawGameOverPanel(SDL_Renderer* renderer, const Game& game, const InputDevices& devices);
