#pragma once
// A headless canvas with the sprite atlas for drawing the playing screen, and helpers to compare
// what two drawings left on it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Run.h"
#include "gfx/SpriteAtlas.h"
#include "support/Headless.h"

class PlayCanvasTest : public testing::Test {
protected:
    // Output of outputW x outputH showing the logicalW x 720 canvas; LogicalWidth follows.
    void Open(int outputW, int outputH, int logicalW)
    {
        ASSERT_TRUE(session.ok()) << SDL_GetError();
        LogicalWidth = logicalW;
        canvas = std::make_unique<HeadlessCanvas>(outputW, outputH, logicalW);
        ASSERT_TRUE(canvas->ok()) << SDL_GetError();
        ASSERT_TRUE(BuildTextureAtlas(canvas->renderer())) << SDL_GetError();
    }
    void TearDown() override
    {
        DestroyTextureAtlas();
        canvas.reset();
        LogicalWidth = 1280;
    }
    SDL_Renderer* renderer() const { return canvas->renderer(); }

    // Clears to black, draws and reads the pixels back.
    PixelImage Drawn(const std::function<void(SDL_Renderer*)>& draw)
    {
        canvas->Clear();
        draw(canvas->renderer());
        return canvas->ReadPixels();
    }

    SdlSession session;
    std::unique_ptr<HeadlessCanvas> canvas;
};

// A started run at the current LogicalWidth with nothing on the road and no READY banner.
inline void StartEmptyRun(Game& game)
{
    game.rng.seed(11);
    StartNewRun(game);
    game.ReadyBanner = 0.0f;
    game.WaterFlowDirection = 1;
    game.PreviousWaterFlowDirection = 1;
}

// Pixels inside the rectangle where the two images differ.
inline int DifferingPixels(const PixelImage& a, const PixelImage& b, int x0, int y0, int w, int h)
{
    int differing = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (x >= 0 && y >= 0 && x < a.width && y < a.height && x < b.width && y < b.height &&
                a.At(x, y) != b.At(x, y)) {
                ++differing;
            }
        }
    }
    return differing;
}

inline int DifferingPixels(const PixelImage& a, const PixelImage& b)
{
    return DifferingPixels(a, b, 0, 0, a.width, a.height);
}

// Bounding box of the pixels where the two images differ.
struct ChangedBox {
    int x0 = 1 << 30;
    int y0 = 1 << 30;
    int x1 = -1; // inclusive
    int y1 = -1;
    bool empty() const { return x1 < 0; }
};

inline ChangedBox ChangedBetween(const PixelImage& a, const PixelImage& b)
{
    ChangedBox box;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    return box;
}

inline std::string ColorText(PackedColor c)
{
    return "(" + std::to_string(PackedRed(c)) + ", " + std::to_string(PackedGreen(c)) + ", " +
           std::to_string(PackedBlue(c)) + ", " + std::to_string(PackedAlpha(c)) + ")";
}
