// SaveState.bin of a crowded late-stage run through the real user storage, and the cost of the
// gameplay frame whose autosave comes due against one whose autosave is still counting down.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Gameplay.h"
#include "game/Road.h"
#include "game/Run.h"
#include "persist/SaveFiles.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"

#include "CrowdedRoad.h"
#include "HeadlessHome.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

// The benchmarks' crowded road as a run in progress, with scores of many digits.
void BuildCrowdedSave(Game& game)
{
    BuildCrowdedRun(game);
    game.Score = 1234567;
    game.HighScore = 2345678;
    game.HasRunState = true;
}

double EntityCount(const Game& game)
{
    return double(game.Enemies.size() + game.Obstacles.size() + game.Items.size() + game.Bullets.size()
                  + game.EnemyBullets.size() + game.Explosions.size());
}

void BM_WriteSaveStateCrowdedRoad(benchmark::State& state)
{
    UseHeadlessHome();
    Game game;
    BuildCrowdedSave(game);
    for (auto _ : state) {
        if (!WriteSaveState(game)) {
            state.SkipWithError("WriteSaveState failed");
            break;
        }
    }
    state.counters["entities"] = EntityCount(game);
}
BENCHMARK(BM_WriteSaveStateCrowdedRoad)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_LoadSaveStateCrowdedRoad(benchmark::State& state)
{
    UseHeadlessHome();
    Game game;
    BuildCrowdedSave(game);
    if (!WriteSaveState(game)) {
        state.SkipWithError("WriteSaveState failed");
        return;
    }
    for (auto _ : state) {
        if (!LoadSaveState(game) || !game.HasRunState) {
            state.SkipWithError("LoadSaveState failed");
            break;
        }
    }
    state.counters["entities"] = EntityCount(game);
}
BENCHMARK(BM_LoadSaveStateCrowdedRoad)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The decoding alone, from the written file's bytes in memory.
void BM_ReadSaveStateStreamCrowdedRoad(benchmark::State& state)
{
    UseHeadlessHome();
    Game game;
    BuildCrowdedSave(game);
    SaveStreamReader file;
    if (!WriteSaveState(game) || !ReadFileBytes(file, PrefFilePath(SaveFileName))) {
        state.SkipWithError("no save file");
        return;
    }
    for (auto _ : state) {
        SaveStreamReader reader;
        reader.data = file.data;
        reader.size = file.size;
        if (ReadSaveStateStream(game, reader) != SaveStreamRead::Complete) {
            state.SkipWithError("the file did not decode");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * file.size);
}
BENCHMARK(BM_ReadSaveStateStreamCrowdedRoad)->Unit(benchmark::kMicrosecond);

// One gameplay frame and its flush, from the same crowded state each time. With autosave the
// request comes due in this frame and the file is written; without, it is still counting down.
void BM_CrowdedFrameAndFlush(benchmark::State& state, bool autosave)
{
    UseHeadlessHome();
    Game game;
    const GameplayInput input{false, true, true, false};
    for (auto _ : state) {
        BuildCrowdedSave(game);
        game.savePending = true;
        game.saveDelay = autosave ? FrameSeconds * 0.5f : 0.5f;
        const auto start = std::chrono::steady_clock::now();
        UpdateGameplay(game, FrameSeconds, input);
        FlushSaveState(game, FrameSeconds);
        const auto end = std::chrono::steady_clock::now();
        if (game.savePending == autosave) {
            state.SkipWithError("the save did not go as planned");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK_CAPTURE(BM_CrowdedFrameAndFlush, Autosave, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CrowdedFrameAndFlush, NoAutosave, false)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
