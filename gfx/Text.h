#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/PackedColor.h"

struct SDL_Renderer;

// Advance width of the UTF-8 text at the scale: 8 x scale for the copyright sign, 7 x scale for
// every other position (spaces, blank glyphs, unknown code points and invalid bytes included).
int32_t MeasureText(std::string_view text, int scale);

// MeasureText less the blank columns right of the last glyph's rightmost lit column.
int32_t MeasureTextTrimmed(std::string_view text, int scale);

// Draws the text with the top-left corner of its first glyph cell at (x, y); unknown code points
// show the question mark.
void DrawText(SDL_Renderer* renderer, std::string_view text, float x, float y, int scale, PackedColor color);

// DrawText horizontally centred on cx.
void DrawTextCentered(SDL_Renderer* renderer, std::string_view text, float cx, float y, int scale,
                      PackedColor color);

// The text upper-cased as far as the font has capitals: a-z, ä ö ü é, and capital sharp s drawn
// as the sharp s glyph.
std::string ToUpperForFont(std::string_view text);
