#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <chrono>
#include <filesystem>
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

// SDL_Init, StartUp and the first frame; false (the benchmark told why, SDL shut down) when one fails.
bool ProgramToFirstFrame(benchmark::State& state, App& app, const FrameClock& clock)
{
    if (!SDL_Init(GameSubsystems)) {
        state.SkipWithError((std::string("SDL_Init failed: ") + SDL_GetError()).c_str());
        return false;
    }
    if (!StartUp(app, clock)) {
        SDL_Quit();
        state.SkipWithError("StartUp failed");
        return false;
    }
    RunFrame(app, clock);
    return true;
}

// The whole program's way to its first frame and out again, SDL_Init and SDL_Quit included.
void BM_ProgramToFirstFrame(benchmark::State& state)
{
    UseHeadlessHome();
    const FrameClock clock = TicksWithoutSleep();
    for (auto _ : state) {
        App app;
        if (!ProgramToFirstFrame(state, app, clock)) {
            break;
        }
        SkipMusicFadeOut(app);
        ShutDown(app);
        SDL_Quit();
    }
}
BENCHMARK(BM_ProgramToFirstFrame)->Unit(benchmark::kMillisecond);

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the game's window looks like after its start-up, for the bare program to make the same.
struct WindowShape {
    int width = 1280;
    int height = 720;
    SDL_WindowFlags flags = 0;
};

// A bare program's way to its first frame: SDL with video, audio and gamepads, the window and
// renderer, one cleared and presented frame. Returns false when SDL fails.
bool BareProgramFirstFrame(const WindowShape& shape)
{
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMEPAD)) {
        return false;
    }
    SDL_Window* window = SDL_CreateWindow("bare", shape.width, shape.height, shape.flags);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, nullptr) : nullptr;
    if (renderer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    const bool ok = renderer != nullptr;
    if (renderer) {
        SDL_DestroyRenderer(renderer);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return ok;
}

// The program's way from SDL_Init to its first presented frame (options, save, catalogs, audio and
// music patterns loaded, as from the second start on; the shutdown left out), against the bare program's in the same run: "ratio" is the
// game's time over the bare program's.
void BM_FirstFrameAgainstBareProgram(benchmark::State& state)
{
    UseHeadlessHome();
    const FrameClock clock = TicksWithoutSleep();
    WindowShape shape;
    double gameTotal = 0.0;
    double bareTotal = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        App app;
        if (!ProgramToFirstFrame(state, app, clock)) {
            break;
        }
        const double game = SecondsSince(start);
        gameTotal += game;
        SDL_GetWindowSize(app.window, &shape.width, &shape.height);
        shape.flags = SDL_GetWindowFlags(app.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_HIDDEN);
        SkipMusicFadeOut(app);
        ShutDown(app);
        SDL_Quit();

        start = std::chrono::steady_clock::now();
        if (!BareProgramFirstFrame(shape)) {
            state.SkipWithError((std::string("bare program failed: ") + SDL_GetError()).c_str());
            break;
        }
        bareTotal += SecondsSince(start);
        state.SetIterationTime(game);
    }
    const double iterations = double(state.iterations());
    state.counters["game_ms"] = gameTotal / iterations * 1e3;
    state.counters["bare_ms"] = bareTotal / iterations * 1e3;
    state.counters["ratio"] = bareTotal > 0.0 ? gameTotal / bareTotal : 0.0;
}
BENCHMARK(BM_FirstFrameAgainstBareProgram)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
