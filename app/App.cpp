/*
 * Brings the program up, runs it frame by frame and takes it down again. RunGame starts SDL, hands
 * one App to StartUp, repeats RunFrame while game.running holds, then calls ShutDown and SDL_Quit.
 * StartUp follows the dependencies: the options decide the window size, the window carries the
 * renderer, the renderer builds the atlas, and the icon comes from the atlas. When StartUp fails
 * it has already called ShutDown, so RunGame then only quits SDL.
 */
#include "app/App.h"

#include <SDL3/SDL.h>

#include "app/ControllerDevices.h"
#include "app/DisplaySettings.h"
#include "app/GameplayPolling.h"
#include "app/InputEvents.h"
#include "app/LogicalCanvas.h"
#include "app/ScreenDraw.h"
#include "app/WindowFit.h"
#include "audio/Audio.h"
#include "audio/MusicUpdate.h"
#include "game/Gameplay.h"
#include "gfx/SpriteAtlas.h"
#include "gfx/WindowIcon.h"
#include "persist/Localization.h"
#include "persist/OptionsFile.h"
#include "persist/SaveRequests.h"
#include "persist/SaveState.h"
#include "persist/StaleTemporaries.h"

namespace {

constexpr const char* ProductName = "Velmora Quell";

// The window at the selected size and its renderer; on failure neither is left.
bool OpenWindowAndRenderer(App& app)
{
    Game& game = app.game;
    const Resolution& selected = SelectedResolution(game);
    UpdateLogicalWidth(game.AspectMode, selected.width, selected.height);
    // SDL is never asked for a zero or negative size: a selected 0x720 opens as 1x720.
    const int windowWidth = selected.width > 0 ? selected.width : 1;
    const int windowHeight = selected.height > 0 ? selected.height : 1;
    app.window = SDL_CreateWindow(app.title.c_str(), windowWidth, windowHeight,
                                  game.Fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
    if (!app.window) {
        SDL_Log("SDL_CreateWindow failed: %s", SDL_GetError());
        return false;
    }
    app.renderer = SDL_CreateRenderer(app.window, nullptr);
    if (!app.renderer) {
        SDL_Log("SDL_CreateRenderer failed: %s", SDL_GetError());
        // Destroying the window and clearing its pointer lets StartUp call this function again
        // without leaking the first window, and lets ShutDown skip it.
        SDL_DestroyWindow(app.window);
        app.window = nullptr;
        return false;
    }
    return true;
}

// A size read from Config.ini can be more than the system opens: the fallback window still lets
// the player in, and is written back. False when that is the size already.
bool UseFallbackWindow(Game& game)
{
    if (!SelectFallbackWindow(game, WindowArea(nullptr, game.Fullscreen))) {
        return false;
    }
    const Resolution& fallback = SelectedResolution(game);
    SDL_Log("Trying the fallback %dx%d window instead of the size in %s", fallback.width, fallback.height,
            OptionsFileName);
    // Nothing is written here; the flag leaves the new size to a later save.
    game.optionsDirty = true;
    return true;
}

void PumpEvents(App& app)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_EVENT_QUIT) {
            // Events still queued behind a quit are not handled.
            app.game.running = false;
            return;
        }
        HandleInputEvent(app.game, app.devices, app.window, app.renderer, event);
    }
}

} // namespace

std::string WindowTitle()
{
    return std::string(ProductName) + " v" + VQ_VERSION_TEXT;
}

bool StartUp(App& app, const FrameClock& clock)
{
    Game& game = app.game;
    SeedRandomEngine(game);
    RemoveStaleTemporaries();
    app.optionsLoaded = LoadOptions(game);
    if (!app.optionsLoaded) {
        DetectDesktopDisplay(game);
    }
    // Whatever the file holds, the window is never created larger than the screen it opens on; a
    // size that does not fit falls back and is written back, so the next start is right.
    const Resolution asked = SelectedResolution(game);
    // The asked size is a copy and is kept with its source, because both fit calls need the
    // original request even after the selection has changed.
    const std::string askedIn = app.optionsLoaded ? std::string("in ") + OptionsFileName : "of the desktop";
    FitWindowToDisplay(game, nullptr, asked, askedIn.c_str());

    app.title = WindowTitle();
    if (!OpenWindowAndRenderer(app)) {
        // Only a size read from the options file gets a second attempt. When UseFallbackWindow
        // returns false, a retry would ask for the same size again.
        if (!app.optionsLoaded || !UseFallbackWindow(game)) {
            ShutDown(app);
            return false;
        }
        if (!OpenWindowAndRenderer(app)) {
            ShutDown(app);
            return false;
        }
    }
    SDL_SetRenderDrawBlendMode(app.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetWindowResizable(app.window, false);
    ApplyLogicalPresentation(app.window, app.renderer);

    // The game cannot go on without the atlas, so this failure ends start-up, while a missing icon
    // below is only logged.
    if (!BuildTextureAtlas(app.renderer)) {
        SDL_Log("BuildTextureAtlas failed: %s", SDL_GetError());
        ShutDown(app);
        return false;
    }
    if (!SetWindowIconFromAtlas(app.window, app.renderer)) {
        SDL_Log("SetWindowIconFromAtlas failed: %s", SDL_GetError());
    }

    SDL_HideCursor();
    // The window exists now, so the modes come from the display it really opened on.
    RebuildDisplayModes(game, app.window);
    // The display's list may have put its default in place of a size it does not hold.
    FitWindowToDisplay(game, app.window, asked, askedIn.c_str());
    std::string optionsWhy;
    if (!app.optionsLoaded && !SaveOptions(game, optionsWhy)) {
        SDL_Log("Failed to create default options config: %s (%s)", OptionsFileName, optionsWhy.c_str());
    }

    const std::string languageBefore = game.audioSettings.Language;
    InitLocalization(game);
    if (game.audioSettings.Language != languageBefore) {
        game.optionsDirty = true;
    }

    // A failed load starts with no run and a high score of 0, and requests a save of that state.
    if (!LoadSaveState(game)) {
        game.HasRunState = false;
        game.HighScore = 0;
        RequestSave(game, 0.0f);
    }

    app.devices = InputDevices{};
    OpenInputDevices(app.devices);
    ApplyDisplaySettings(game, app.window, app.renderer);

    if (!InitAudio(game, app.audio)) {
        SDL_Log("Music runtime unavailable; game will run without music");
    }
    UpdateMusic(game, app.audio);

    // Read last, so the time spent loading does not count towards the first frame's step.
    app.lastTicks = clock.ticks();
    return true;
}

void RunFrame(App& app, const FrameClock& clock)
{
    Game& game = app.game;
    app.frameStartTicks = clock.ticks();
    // A quit only clears running: this frame is still updated and drawn, and the loop in RunGame
    // ends after it.
    PumpEvents(app);
    SaveOptionsIfDirty(game);

    const uint64_t now = clock.ticks();
    const float dt = FrameTimeStep(game, app.lastTicks, now);

    // SDL refreshes this array while events are pumped, so it is read after PumpEvents.
    const bool* keyboardState = SDL_GetKeyboardState(nullptr);
    switch (game.screenState) {
    case ScreenPlaying:
        UpdateGameplay(game, dt, PollGameplayInput(game, keyboardState, app.devices));
        break;
    case ScreenCredits:
        AdvanceCredits(game, dt);
        break;
    default:
        break;
    }
    // Saving, music and sounds come after the update, so what this frame's play requested is
    // handled in the same frame.
    FlushSaveState(game, dt);
    UpdateMusic(game, app.audio);
    PlayQueuedSfx(game, app.audio);

    // The draw colour is renderer state that drawing can change, so black is set again before each
    // clear.
    SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255);
    SDL_RenderClear(app.renderer);
    DrawScreen(app);
    SDL_RenderPresent(app.renderer);

    CapFrame(game, clock, app.frameStartTicks);
    // Stores the time sampled before the update, not the time now. With samples of 1000 and 1016
    // the next step spans 16 ticks, drawing, presenting and the frame cap included.
    app.lastTicks = now;
}

void ShutDown(App& app)
{
    // This also runs after a failed start, when the window or renderer may be null.
    SaveOptionsAtShutdown(app.game);
    FlushSaveStateAtShutdown(app.game);
    CloseGamepad(app.devices);
    CloseJoystick(app.devices);
    ShutdownAudio(app.audio, true);
    // SDL frees a renderer's textures along with it, so the atlas goes first, then the renderer,
    // then its window.
    DestroyTextureAtlas();
    if (app.renderer) {
        SDL_DestroyRenderer(app.renderer);
        app.renderer = nullptr;
    }
    if (app.window) {
        SDL_DestroyWindow(app.window);
        app.window = nullptr;
    }
}

int RunGame()
{
    // Audio is not among the subsystems started here; StartUp calls InitAudio later, and its
    // failure does not end the program.
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMEPAD)) {
        SDL_Log("SDL_Init failed: %s", SDL_GetError());
        return 1;
    }
    const FrameClock clock = SdlFrameClock();
    App app;
    if (!StartUp(app, clock)) {
        SDL_Quit();
        return 1;
    }
    while (app.game.running) {
        RunFrame(app, clock);
    }
    ShutDown(app);
    SDL_Quit();
    return 0;
}
