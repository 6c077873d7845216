#pragma once

struct SDL_Renderer;
struct Game;

// The run's picture from the Game record: ground, roadside and road in the current theme (and
// the previous one while the theme changes), markings, pickups, obstacles, shots, enemies,
// explosions, the player's car, the HUD, the READY banner and the bomb's shock wave.
void DrawGameplay(SDL_Renderer* renderer, const Game& game);
