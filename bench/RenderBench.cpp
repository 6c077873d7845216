#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <string>

#include "gfx/SpriteAtlas.h"
#include "gfx/Text.h"
#include "tools/Offscreen.h"

namespace {

// A hidden 1280 x 720 window with the software renderer, as the tests draw.
struct BenchCanvas {
    OffscreenSdl sdl{SDL_INIT_VIDEO};
    OffscreenWindow window{"bench", 1280, 720, 1280};
    SDL_Renderer* renderer = window.renderer;
};

void BM_BuildTextureAtlas(benchmark::State& state)
{
    BenchCanvas canvas;
    if (!canvas.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        if (!BuildTextureAtlas(canvas.renderer)) {
            state.SkipWithError("BuildTextureAtlas failed");
            break;
        }
        // Reading one pixel back makes the renderer carry out the queued painting.
        SDL_Texture* previous = SDL_GetRenderTarget(canvas.renderer);
        SDL_SetRenderTarget(canvas.renderer, SpriteAtlas.texture);
        const SDL_Rect one{0, 0, 1, 1};
        SDL_DestroySurface(SDL_RenderReadPixels(canvas.renderer, &one));
        SDL_SetRenderTarget(canvas.renderer, previous);
        DestroyTextureAtlas();
    }
}
BENCHMARK(BM_BuildTextureAtlas)->Unit(benchmark::kMicrosecond);

// A full 1280 x 720 screen of scale-3 text: 60 columns by 30 lines.
void BM_DrawScreenOfText(benchmark::State& state)
{
    BenchCanvas canvas;
    if (!canvas.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    const std::string line = "STAGE 12  SCORE 00042000  HIGH SCORE 00137550  READY! Abc";
    int64_t glyphs = 0;
    for (auto _ : state) {
        for (int row = 0; row < 30; ++row) {
            DrawText(canvas.renderer, line, 0.0f, float(row * 24), 3, 0xFFEBEBEBu);
        }
        // Flush the queued rectangles into the framebuffer.
        SDL_RenderPresent(canvas.renderer);
        glyphs += int64_t(line.size()) * 30;
    }
    state.SetItemsProcessed(glyphs);
}
BENCHMARK(BM_DrawScreenOfText)->Unit(benchmark::kMicrosecond);

// The same screen measured and laid out only, without the renderer: the text code's own cost.
void BM_MeasureScreenOfText(benchmark::State& state)
{
    const std::string line = "STAGE 12  SCORE 00042000  HIGH SCORE 00137550  READY! Abc";
    for (auto _ : state) {
        int32_t total = 0;
        for (int row = 0; row < 30; ++row) {
            total += MeasureTextTrimmed(line, 3);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_MeasureScreenOfText)->Unit(benchmark::kMicrosecond);

} // namespace
