#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <string>

#include "gfx/SpriteAtlas.h"
#include "gfx/Text.h"

namespace {

// A hidden window with the software renderer, as the tests draw.
struct BenchCanvas {
    BenchCanvas()
    {
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ok = SDL_Init(SDL_INIT_VIDEO);
        window = ok ? SDL_CreateWindow("bench", 1280, 720, SDL_WINDOW_HIDDEN) : nullptr;
        renderer = window ? SDL_CreateRenderer(window, "software") : nullptr;
        if (renderer) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderLogicalPresentation(renderer, 1280, 720, SDL_LOGICAL_PRESENTATION_LETTERBOX);
        }
    }
    ~BenchCanvas()
    {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        if (ok) {
            SDL_Quit();
        }
    }
    bool ok = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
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
