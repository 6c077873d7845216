#pragma once
// A 1280 x 720 canvas shown 1:1 (pixel unit 1) and small helpers to read what was drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LogicalCanvas.h"
#include "support/Headless.h"

class CanvasTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok()) << SDL_GetError();
        ASSERT_TRUE(canvas.ok()) << SDL_GetError();
    }
    SDL_Renderer* renderer() const { return canvas.renderer(); }

    SdlSession session;
    HeadlessCanvas canvas{1280, 720, 1280};
};

// Bounding box of the pixels that are not black.
struct LitBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = -1; // inclusive
    int y1 = -1;
    int count = 0;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

inline LitBox FindLit(const PixelImage& image)
{
    LitBox box{image.width, image.height, -1, -1, 0};
    const PackedColor black = MakePackedColor(0, 0, 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) != black) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
                ++box.count;
            }
        }
    }
    return box;
}

// Rows of the rectangle as characters: '#' for the ink colour, '.' for black, '?' for anything else.
inline std::vector<std::string> Picture(const PixelImage& image, int x0, int y0, int w, int h,
                                        const std::vector<std::pair<PackedColor, char>>& legend)
{
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) {
            const PackedColor c = image.At(x, y);
            char shown = c == MakePackedColor(0, 0, 0) ? '.' : '?';
            for (const auto& [color, mark] : legend) {
                if (c == color) {
                    shown = mark;
                }
            }
            row += shown;
        }
        rows.push_back(row);
    }
    return rows;
}
