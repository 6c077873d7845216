#pragma once

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

constexpr int WindowIconSize = 64;

// A 64 x 64 RGBA surface showing SpritePlayer with each pixel as a 4 x 4 block on a transparent
// ground; null (SDL error set) without an atlas or when reading it fails. The caller destroys it.
SDL_Surface* CreateAtlasIconSurface(SDL_Renderer* renderer);

// Sets the window's icon from the atlas; true when the icon was set.
bool SetWindowIconFromAtlas(SDL_Window* window, SDL_Renderer* renderer);
