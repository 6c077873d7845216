// The audio's share of a frame and of start-up, on SDL's dummy driver (the mixer's thread runs as
// with a real device) with the shipped music beside the benchmark program.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <chrono>

#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "audio/Audio.h"
#include "audio/AudioRuntime.h"
#include "audio/MusicUpdate.h"
#include "audio/SfxSynth.h"
#include "game/Gameplay.h"
#include "game/Road.h"
#include "game/Run.h"

#include "CrowdedRoad.h"

namespace {


void BuildCrowdedPlay(Game& game)
{
    BuildCrowdedRun(game);
    game.screenState = ScreenPlaying;
}

// UpdateMusic and PlayQueuedSfx after a crowded late-stage update, with the sounds it queued and
// the power music playing; only the two audio calls are timed.
void BM_AudioCrowdedLateStageFrame(benchmark::State& state)
{
    Game game;
    AudioRuntime audio;
    if (!InitAudio(game, audio)) {
        state.SkipWithError((std::string("InitAudio failed: ") + SDL_GetError()).c_str());
        return;
    }
    BuildCrowdedPlay(game);
    UpdateMusic(game, audio);
    const GameplayInput input{false, true, true, false};
    double sounds = 0.0;
    for (auto _ : state) {
        BuildCrowdedPlay(game);
        UpdateGameplay(game, 1.0f / 60.0f, input);
        sounds += double(game.sfxQueueCount);
        const auto start = std::chrono::steady_clock::now();
        UpdateMusic(game, audio);
        PlayQueuedSfx(game, audio);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["sounds"] = sounds / double(state.iterations());
    state.counters["patterns"] = double(audio.musicPlayer.patterns.size());
    ShutdownAudio(audio, false);
}
BENCHMARK(BM_AudioCrowdedLateStageFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What InitAudio adds to start-up: the mixer device, eleven tones, twelve tracks and the patterns.
void BM_InitAudio(benchmark::State& state)
{
    for (auto _ : state) {
        Game game;
        AudioRuntime audio;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = InitAudio(game, audio);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ok) {
            state.SkipWithError((std::string("InitAudio failed: ") + SDL_GetError()).c_str());
            break;
        }
        ShutdownAudio(audio, false);
    }
}
BENCHMARK(BM_InitAudio)->UseManualTime()->Unit(benchmark::kMillisecond);

// The synthesis alone: all eleven tones at 44100 Hz in stereo.
void BM_SynthesizeEffects(benchmark::State& state)
{
    for (auto _ : state) {
        for (const SfxDef& def : SfxTable) {
            benchmark::DoNotOptimize(SynthesizeSfx(def, 44100, 2).data());
        }
    }
}
BENCHMARK(BM_SynthesizeEffects)->Unit(benchmark::kMicrosecond);

} // namespace
