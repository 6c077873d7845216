#pragma once
#include <string_view>

#include "app/InputDevices.h"
#include "gfx/PackedColor.h"

struct Game;
struct SDL_Renderer;

// How the rows of a setting page are drawn: their two colours and the two column positions.
struct OptionRowLayout {
    PackedColor selectedColor = 0;
    PackedColor normalColor = 0;
    SDL_Renderer* renderer = nullptr;
    float labelX = 0.0f;
    float valueX = 0.0f;
};

// Draws the options screen over the whole canvas: the page shown, its cursor, a running capture and
// the edit copies as they stand. Changes nothing.
void DrawOptionsScreen(SDL_Renderer* renderer, const Game& game, const InputDevices& devices);

// One row at y: the cursor 24 px left of the label when selected, the label, and the value when
// it is not empty, all at scale 3.
void DrawOptionRow(const OptionRowLayout& layout, std::string_view label, std::string_view value, float y,
                   bool selected);
