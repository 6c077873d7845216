#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "gfx/PackedColor.h"

struct SDL_Renderer;

// The mark drawn before the selected row of a menu list.
constexpr const char* MenuCursor = ">";

// How a menu list looks: rows one pitch apart, left-aligned, the selected one bright with the
// cursor before it.
struct MenuListStyle {
    int rowScale = 1;
    int cursorScale = 1;
    float rowPitch = 0.0f;
    float cursorOffsetX = 0.0f; // from the rows' left edge
    float cursorOffsetY = 0.0f; // from the row's top
    PackedColor rowColor = 0;
    PackedColor selectedColor = 0;
};

// Width of the widest row at the style's row scale; 0 without rows.
int32_t WidestMenuRow(std::span<const std::string* const> rows, const MenuListStyle& style);

// Draws the rows from (left, top); the row at index selected, if there is one, gets the cursor.
void DrawMenuList(SDL_Renderer* renderer, std::span<const std::string* const> rows, float left, float top,
                  uint32_t selected, const MenuListStyle& style);
