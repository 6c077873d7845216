#pragma once

struct Game;
struct SDL_Renderer;

// The credits: three headings, each with the author line under it, risen by creditsScroll.
void DrawCredits(SDL_Renderer* renderer, const Game& game);
