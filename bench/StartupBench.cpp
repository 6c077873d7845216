#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <string>

#include "app/App.h"
#include "persist/OptionsFile.h"
#include "persist/Storage.h"

#include "HeadlessHome.h"

namespace {

// Real ticks; the frame cap's sleep comes after the present and is left out.
FrameClock TicksWithoutSleep()
{
    return FrameClock{[] { return uint64_t(SDL_GetTicks()); }, [](uint32_t) {}};
}

// The exit fade-out is a 1.5-s wait for the ear, not work: the music stops first so that the
// shutdown's own cost is what is measured.
void SkipMusicFadeOut(App& app)
{
    if (app.audio.musicTrack) {
        MIX_StopTrack(app.audio.musicTrack, 0);
    }
}

constexpr SDL_InitFlags GameSubsystems = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMEPAD;

// Where start-up finds Config.ini: the user storage is the preference folder on a desktop.
void SetOptionsFilePresent(bool present)
{
    const std::string path = PrefFilePath("Config.ini");
    std::error_code ignored;
    if (!present) {
        std::filesystem::remove(path, ignored);
    } else if (!std::filesystem::exists(path, ignored)) {
        Game defaults;
        SaveOptions(defaults);
    }
}

// From the end of SDL_Init to the first presented frame, then the shutdown; the argument says
// whether Config.ini is there (1) or each start is a first run that writes it (0).
void BM_StartUpToFirstFrame(benchmark::State& state)
{
    UseHeadlessHome();
    if (!SDL_Init(GameSubsystems)) {
        state.SkipWithError((std::string("SDL_Init failed: ") + SDL_GetError()).c_str());
        return;
    }
    const bool withOptionsFile = state.range(0) != 0;
    const FrameClock clock = TicksWithoutSleep();
    for (auto _ : state) {
        state.PauseTiming();
        SetOptionsFilePresent(withOptionsFile);
        state.ResumeTiming();
        App app;
        if (!StartUp(app, clock)) {
            state.SkipWithError("StartUp failed");
            break;
        }
        RunFrame(app, clock);
        SkipMusicFadeOut(app);
        ShutDown(app);
    }
    SDL_Quit();
}
BENCHMARK(BM_StartUpToFirstFrame)->ArgName("ConfigIni")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole program's way to its first frame and out again, SDL_Init and SDL_Quit included.
void BM_ProgramToFirstFrame(benchmark::State& state)
{
    UseHeadlessHome();
    const FrameClock clock = TicksWithoutSleep();
    for (auto _ : state) {
        if (!SDL_Init(GameSubsystems)) {
            state.SkipWithError((std::string("SDL_Init failed: ") + SDL_GetError()).c_str());
            break;
        }
        App app;
        if (!StartUp(app, clock)) {
            SDL_Quit();
            state.SkipWithError("StartUp failed");
            break;
        }
        RunFrame(app, clock);
        SkipMusicFadeOut(app);
        ShutDown(app);
        SDL_Quit();
    }
}
BENCHMARK(BM_ProgramToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
