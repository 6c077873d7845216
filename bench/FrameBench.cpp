// One whole playing frame of a crowded late stage on the software renderer, against an empty
// frame (clear and present) measured in the same run.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <chrono>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Gameplay.h"
#include "game/Road.h"
#include "game/Run.h"
#include "gfx/GameplayDraw.h"
#include "gfx/SpriteAtlas.h"
#include "tools/Offscreen.h"

#include "AllocationCount.h"
#include "CrowdedRoad.h"

namespace {

constexpr int32_t LateStage = 30; // a water stage of the fourth cycle, coming from another water stage
constexpr float FrameSeconds = 1.0f / 60.0f;

// A hidden 1280 x 720 window with the software renderer and the atlas, as the game draws.
struct FrameCanvas {
    bool ok() const { return atlas; }

    OffscreenSdl sdl{SDL_INIT_VIDEO};
    OffscreenWindow window{"frame bench", 1280, 720, 1280};
    SDL_Renderer* renderer = window.renderer;
    bool atlas = renderer && BuildTextureAtlas(renderer);
};

// A late stage at its busiest: the road full of enemies, obstacles, pickups and shots, a field
// of explosions, both powers on, a theme change half-way and the bomb's shock wave.
void BuildCrowdedLateStage(Game& game)
{
    LogicalWidth = 1280;
    game.rng.seed(4242);
    StartNewRun(game);
    game.Stage = LateStage;
    game.PreviousStage = LateStage - 1;
    game.GameTime = float(LateStage - 1) * 26.0f + 0.5f;
    game.CurrentScrollSpeed = StageScrollSpeed(LateStage);
    game.RoadScroll = 93000.0f;
    game.StageTransition = 0.45f;
    game.WaterFlowDirection = -1;
    game.Score = 1234567;
    game.HighScore = 2345678;
    game.FirstAidKits = 2;
    game.InvincibilityPowerTimer = 5.0f;
    game.DualWeaponPowerTimer = 5.0f;
    game.SpecialActive = true;
    game.SpecialTimer = 0.3f;
    game.SpawnTimer = 10.0f;
    game.ItemSpawnTimer = 10.0f;
    game.ObstacleSpawnTimer = 10.0f;
    FillCrowdedRoad(game);
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void EmptyFrame(SDL_Renderer* renderer)
{
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

// Each iteration times an empty frame and a whole crowded frame from the same state; the reported
// time is the whole frame's, "ratio" says how many empty frames it costs and "allocations" how many
// heap allocations the frame (update, draw, present) made, after a first frame has sized the buffers.
void BM_CrowdedLateStageFrame(benchmark::State& state)
{
    FrameCanvas canvas;
    if (!canvas.ok()) {
        state.SkipWithError("no software renderer with an atlas");
        return;
    }
    Game game;
    const GameplayInput input{false, true, true, false};
    double emptyTotal = 0.0;
    double frameTotal = 0.0;
    uint64_t frameAllocations = 0;
    BuildCrowdedLateStage(game);
    UpdateGameplay(game, FrameSeconds, input);
    DrawGameplay(canvas.renderer, game);
    SDL_RenderPresent(canvas.renderer);
    for (auto _ : state) {
        BuildCrowdedLateStage(game);

        auto start = std::chrono::steady_clock::now();
        EmptyFrame(canvas.renderer);
        emptyTotal += Seconds(std::chrono::steady_clock::now() - start);

        const uint64_t allocationsBefore = AllocationsSoFar();
        start = std::chrono::steady_clock::now();
        UpdateGameplay(game, FrameSeconds, input);
        SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
        SDL_RenderClear(canvas.renderer);
        DrawGameplay(canvas.renderer, game);
        SDL_RenderPresent(canvas.renderer);
        const double frame = Seconds(std::chrono::steady_clock::now() - start);
        frameAllocations += AllocationsSoFar() - allocationsBefore;
        frameTotal += frame;
        state.SetIterationTime(frame);
    }
    const double iterations = double(state.iterations());
    state.counters["empty_us"] = emptyTotal / iterations * 1e6;
    state.counters["frame_us"] = frameTotal / iterations * 1e6;
    state.counters["ratio"] = emptyTotal > 0.0 ? frameTotal / emptyTotal : 0.0;
    state.counters["allocations"] = double(frameAllocations) / iterations;
    state.counters["entities"] = double(game.Enemies.size() + game.Obstacles.size() + game.Items.size() +
                                        game.Bullets.size() + game.EnemyBullets.size() + game.Explosions.size());
}
BENCHMARK(BM_CrowdedLateStageFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The draw alone, from a state that stays the same.
void BM_DrawCrowdedLateStage(benchmark::State& state)
{
    FrameCanvas canvas;
    if (!canvas.ok()) {
        state.SkipWithError("no software renderer with an atlas");
        return;
    }
    Game game;
    BuildCrowdedLateStage(game);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
        SDL_RenderClear(canvas.renderer);
        DrawGameplay(canvas.renderer, game);
        SDL_RenderPresent(canvas.renderer);
    }
}
BENCHMARK(BM_DrawCrowdedLateStage)->Unit(benchmark::kMicrosecond);

// Clear and present only: the floor every frame pays.
void BM_EmptyFrame(benchmark::State& state)
{
    FrameCanvas canvas;
    if (!canvas.ok()) {
        state.SkipWithError("no software renderer with an atlas");
        return;
    }
    for (auto _ : state) {
        EmptyFrame(canvas.renderer);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace
