// velmora-memory game|bare [MUSIC_FILE]: five seconds of frames under SDL's offscreen video with the
// software renderer and dummy audio, then the peak resident memory in KiB on standard output. "game" starts a new run from the
// title menu and plays it through the game's own frame loop; "bare" is the floor to compare with:
// SDL with video, audio and gamepads, the same window and renderer presenting cleared frames, and
// SDL3_mixer streaming MUSIC_FILE (when given) while it plays. Each mode runs in a process of its
// own, with HOME and the XDG folders in a temporary folder that is removed at the end.
#include <SDL3/SDL.h>
#include <SDL3_mixer/SDL_mixer.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/App.h"

namespace {

constexpr uint64_t PlayMilliseconds = 5000;

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct TemporaryHome {
    std::filesystem::path folder;
    TemporaryHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-memory-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            folder = pattern;
            setenv("HOME", folder.c_str(), 1);
            for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
                std::filesystem::create_directories(folder / name);
                setenv(name, (folder / name).c_str(), 1);
            }
        }
    }
    ~TemporaryHome()
    {
        std::error_code ignored;
        if (!folder.empty()) {
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

bool PlayGame()
{
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMEPAD)) {
        return false;
    }
    const FrameClock clock = SdlFrameClock();
    App app;
    if (!StartUp(app, clock)) {
        SDL_Quit();
        return false;
    }
    RunFrame(app, clock);
    // NEW GAME is the first row of the title menu without a run to continue.
    SDL_Event press{};
    press.type = SDL_EVENT_KEY_DOWN;
    press.key.scancode = SDL_SCANCODE_RETURN;
    press.key.down = true;
    SDL_PushEvent(&press);
    const uint64_t end = SDL_GetTicks() + PlayMilliseconds;
    while (app.game.running && SDL_GetTicks() < end) {
        RunFrame(app, clock);
    }
    const bool played = app.game.screenState == ScreenPlaying || app.game.screenState == ScreenGameOver;
    ShutDown(app);
    SDL_Quit();
    return played;
}

bool PlayBare(const char* musicFile)
{
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMEPAD) || !MIX_Init()) {
        return false;
    }
    SDL_Window* window = SDL_CreateWindow("bare", 1280, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, nullptr) : nullptr;
    MIX_Mixer* mixer = MIX_CreateMixerDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, nullptr);
    MIX_Track* track = mixer ? MIX_CreateTrack(mixer) : nullptr;
    MIX_Audio* music = musicFile && mixer ? MIX_LoadAudio(mixer, musicFile, false) : nullptr;
    if (track && music) {
        MIX_SetTrackAudio(track, music);
        MIX_PlayTrack(track, 0);
    }
    const bool ok = renderer && mixer && (!musicFile || music);
    const uint64_t end = SDL_GetTicks() + PlayMilliseconds;
    while (ok && SDL_GetTicks() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    if (music) {
        MIX_DestroyAudio(music);
    }
    if (mixer) {
        MIX_DestroyMixer(mixer);
    }
    if (renderer) {
        SDL_DestroyRenderer(renderer);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    MIX_Quit();
    SDL_Quit();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || (std::strcmp(argv[1], "game") != 0 && std::strcmp(argv[1], "bare") != 0)) {
        std::fprintf(stderr, "usage: velmora-memory game|bare [MUSIC_FILE]\n");
        return 2;
    }
    const TemporaryHome home;
    setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    // A framebuffer in plain memory, so that a software GL stack does not swamp both figures.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    const bool game = std::strcmp(argv[1], "game") == 0;
    const bool ok = game ? PlayGame() : PlayBare(argc > 2 ? argv[2] : nullptr);
    if (!ok) {
        std::fprintf(stderr, "velmora-memory: %s failed: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    std::printf("%ld\n", PeakResidentKiB());
    return 0;
}
