#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <string>

#include "app/App.h"

#include "HeadlessHome.h"

namespace {

// Real ticks; the frame cap's sleep comes after the present and is left out.
FrameClock TicksWithoutSleep()
{
    return FrameClock{[] { return uint64_t(SDL_GetTicks()); }, [](uint32_t) {}};
}

constexpr SDL_InitFlags GameSubsystems = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMEPAD;

// From the end of SDL_Init to the first presented frame, then the shutdown.
void BM_StartUpToFirstFrame(benchmark::State& state)
{
    UseHeadlessHome();
    if (!SDL_Init(GameSubsystems)) {
        state.SkipWithError((std::string("SDL_Init failed: ") + SDL_GetError()).c_str());
        return;
    }
    const FrameClock clock = TicksWithoutSleep();
    for (auto _ : state) {
        App app;
        if (!StartUp(app, clock)) {
            state.SkipWithError("StartUp failed");
            break;
        }
        RunFrame(app, clock);
        ShutDown(app);
    }
    SDL_Quit();
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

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
        ShutDown(app);
        SDL_Quit();
    }
}
BENCHMARK(BM_ProgramToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
