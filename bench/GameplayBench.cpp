#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Gameplay.h"
#include "game/Road.h"
#include "game/Run.h"

#include "CrowdedRoad.h"

namespace {

// One frame from the same crowded state each time; only the update is timed.
void BM_UpdateGameplayCrowdedLateStage(benchmark::State& state)
{
    Game game;
    const GameplayInput input{false, true, true, false};
    for (auto _ : state) {
        BuildCrowdedRun(game);
        const auto start = std::chrono::steady_clock::now();
        UpdateGameplay(game, 1.0f / 60.0f, input);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(game.Score);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["enemies"] = double(game.Enemies.size());
}
BENCHMARK(BM_UpdateGameplayCrowdedLateStage)->UseManualTime()->Unit(benchmark::kNanosecond);

// Ongoing late-stage play: the crowd thins and refills as the rules let it.
void BM_UpdateGameplaySustainedLateStage(benchmark::State& state)
{
    Game game;
    BuildCrowdedRun(game);
    const float stageTime = game.GameTime;
    uint32_t frame = 0;
    for (auto _ : state) {
        // Held on the crowded stage: left running, the clock would carry the run into stages no one reaches.
        game.GameTime = stageTime;
        game.InvincibilityPowerTimer = 5.0f;
        const GameplayInput input{(frame / 30) % 3 == 0, (frame / 30) % 3 == 1, true, false};
        UpdateGameplay(game, 1.0f / 60.0f, input);
        game.sfxQueueCount = 0;
        ++frame;
        benchmark::DoNotOptimize(game.Score);
    }
    state.counters["enemies"] = double(game.Enemies.size());
}
BENCHMARK(BM_UpdateGameplaySustainedLateStage)->Unit(benchmark::kNanosecond);

} // namespace
