/*
 * Measures and draws a column of menu text; both functions take the same rows and style, so a
 * caller can place the list by its measured width before drawing it.
 */
#include "app/MenuList.h"

#include <algorithm>

#include "gfx/Text.h"

int32_t WidestMenuRow(std::span<const std::string* const> rows, const MenuListStyle& style)
{
    int32_t widest = 0;
    for (const std::string* row : rows) {
        widest = std::max(widest, MeasureText(*row, style.rowScale));
    }
    return widest;
}

void DrawMenuList(SDL_Renderer* renderer, std::span<const std::string* const> rows, float left, float top,
                  uint32_t selected, const MenuListStyle& style)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = top + style.rowPitch * float(i);
        if (i == selected) {
            // The cursor's offset is not counted by WidestMenuRow; a negative one puts it left of
            // the rows.
            DrawText(renderer, MenuCursor, left + style.cursorOffsetX, y + style.cursorOffsetY, style.cursorScale,
                     style.selectedColor);
            DrawText(renderer, *rows[i], left, y, style.rowScale, style.selectedColor);
        } else {
            DrawText(renderer, *rows[i], left, y, style.rowScale, style.rowColor);
        }
    }
}
