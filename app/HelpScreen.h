#pragma once

struct Game;
struct InputDevices;
struct SDL_Renderer;

// The help screen on black: title, intro, the four pickups with their names, two tips, and the
// way back to the pause panel or the main menu (with the controller line when one is open).
void DrawHelpScreen(SDL_Renderer* renderer, const Game& game, const InputDevices& devices);
