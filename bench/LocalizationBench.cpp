#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <string>

#include "app/Game.h"
#include "persist/Localization.h"
#include "persist/LocalizationState.h"
#include "persist/TextLookup.h"

namespace {

// Start-up's share of the language files: the list and the German and English catalogs, read
// from beside the program through title storage.
void BM_InitLocalizationGerman(benchmark::State& state)
{
    if (!SDL_Init(0)) {
        state.SkipWithError((std::string("SDL_Init failed: ") + SDL_GetError()).c_str());
        return;
    }
    Game game;
    for (auto _ : state) {
        game.audioSettings.Language = "de";
        InitLocalization(game);
        benchmark::DoNotOptimize(LocalizationState.texts.size());
    }
    if (!LocalizationState.loaded) {
        state.SkipWithError("the catalogs are not beside the benchmark program");
    }
    LocalizationState = LocalizationRecord();
    SDL_Quit();
}
BENCHMARK(BM_InitLocalizationGerman)->Unit(benchmark::kMicrosecond);

// The lookup every drawn text makes in every frame.
void BM_TrCatalogHit(benchmark::State& state)
{
    LocalizationState.texts["Options.Audio.MasterVolume"] = "GESAMTLAUTSTÄRKE";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tr("Options.Audio.MasterVolume", "MASTER VOLUME").size());
    }
    LocalizationState = LocalizationRecord();
}
BENCHMARK(BM_TrCatalogHit);

} // namespace
