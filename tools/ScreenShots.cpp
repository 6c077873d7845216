// velmora-screens OUTPUT_DIR: draws every screen of the game the way the frame loop does and
// writes each picture to a PNG file, for looking at them as a player would.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/App.h"
#include "app/ControllerDevices.h"
#include "app/LogicalCanvas.h"
#include "app/ScreenDraw.h"
#include "game/Gameplay.h"
#include "game/Run.h"
#include "gfx/SpriteAtlas.h"
#include "tools/ArtRender.h"
#include "tools/Offscreen.h"
#include "tools/Png.h"

namespace {

// A fixed seed gives every scripted run the same starting generator state.
constexpr uint32_t RunSeed = 20240611;
constexpr int RunFrames = 60 * 12;
constexpr float FrameSeconds = 1.0f / 60.0f;

// A run a while into play: shots, enemies and explosions on the road.
void PlayScriptedRun(Game& game)
{
    game.rng.seed(RunSeed);
    StartNewRun(game);
    // At most 720 steps, which is 12 seconds of play; it stops sooner if an update leaves
    // ScreenPlaying.
    for (int frame = 0; frame < RunFrames && game.screenState == ScreenPlaying; ++frame) {
        GameplayInput input;
        input.fire = true;
        // Steers left for frames 0 to 89, right for 90 to 179, and so on, changing every 1.5
        // seconds.
        input.left = (frame / 90) % 2 == 0;
        input.right = !input.left;
        UpdateGameplay(game, FrameSeconds, input);
        // Nothing here plays the queued sounds, so the queue is emptied after each step.
        game.sfxQueueCount = 0;
    }
}

// The options screen's four pages, a capture running and a language edit.
template <typename Shot>
void ShootOptions(Game& game, const Shot& shot, const std::string& variant, ScreenState openedFrom)
{
    // The variant joins the page name before shot adds the canvas suffix, as in
    // OptionsMenuFromPauseControllersW960.png.
    const auto named = [&](const char* name) { shot((std::string(name) + variant).c_str()); };
    game.screenState = ScreenOptions;
    game.optionsReturnState = openedFrom;
    game.optionsPage = PageMenu;
    game.menuPageSelection = 0;
    named("OptionsMenu");
    game.optionsPage = PageControls;
    game.controlsEditActive = false;
    game.controlsPageSelection = 3;
    named("OptionsControls");
    game.controlsEditActive = true;
    // The capture is posed by setting fields directly, so the edit copy has to be filled from the
    // current bindings by hand.
    std::copy_n(game.gamepadBindings, BindingSlotCount, game.editGamepadBindings);
    game.editControlsDevice = uint32_t(ControlsDeviceKind::Gamepad);
    game.captureActive = true;
    game.captureDevice = CaptureGamepad;
    game.captureGamepadAction = 2;
    named("OptionsControlsCapture");
    // The later pages and the next call must not start with a capture or an edit still open.
    game.captureActive = false;
    game.captureDevice = CaptureNone;
    game.controlsEditActive = false;
    game.optionsPage = PageGraphics;
    game.graphicsPageSelection = 0;
    named("OptionsGraphics");
    game.optionsPage = PageAudio;
    game.audioPageSelection = 5;
    game.audioEditActive = true;
    // The changes go to the edit copy alone; audioSettings keeps its values.
    game.audioEdit = game.audioSettings;
    game.audioEdit.MasterVolume = 85;
    game.audioEdit.Language = "de";
    named("OptionsAudio");
    game.audioEditActive = false;
}

bool Shoot(App& app, const std::filesystem::path& path)
{
    SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255);
    SDL_RenderClear(app.renderer);
    DrawScreen(app);
    // Read before presenting, since SDL does not promise the back buffer's contents afterwards.
    const ArtImage image = ReadRendererImage(app.renderer);
    SDL_RenderPresent(app.renderer);
    if (image.pixels.empty() || !WritePngFile(path.string(), image)) {
        std::fprintf(stderr, "could not write %s: %s\n", path.string().c_str(), SDL_GetError());
        return false;
    }
    std::printf("%s\n", path.string().c_str());
    return true;
}

// Every screen at one canvas width; names carry the suffix.
bool ShootAll(const std::filesystem::path& folder, uint32_t aspectMode, int width, int height,
              const std::string& suffix)
{
    // Has to come first: the canvas below is created with the LogicalWidth that this call settles.
    UpdateLogicalWidth(aspectMode, width, height);
    OffscreenWindow canvas("velmora-screens", width, height, LogicalWidth);
    if (!canvas.renderer) {
        std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return false;
    }
    // SDL textures belong to the renderer that made them, so each canvas builds the atlas again.
    if (!BuildTextureAtlas(canvas.renderer)) {
        std::fprintf(stderr, "BuildTextureAtlas failed: %s\n", SDL_GetError());
        return false;
    }

    App app;
    app.window = canvas.window;
    app.renderer = canvas.renderer;
    Game& game = app.game;
    bool ok = true;
    // The &= still calls Shoot after an earlier failure, so one bad picture does not stop the rest
    // but does make the result false.
    const auto shot = [&](const char* name) { ok &= Shoot(app, folder / (std::string(name) + suffix + ".png")); };

    game.screenState = ScreenMainMenu;
    shot("Title5");
    game.mainMenuSelection = 3;
    shot("Title5Help");
    // Just the flag is set; no run has been started in this game yet.
    game.HasRunState = true;
    game.mainMenuSelection = 0;
    shot("Title6");

    game.screenState = ScreenHelp;
    game.helpReturnState = ScreenMainMenu;
    shot("HelpFromMenu");
    game.helpReturnState = ScreenPaused;
    shot("HelpFromPause");

    game.screenState = ScreenCredits;
    game.creditsScroll = 500.0f;
    shot("CreditsMidScroll");
    game.creditsScroll = 1000.0f;
    shot("CreditsEnd");

    ShootOptions(game, shot, "", ScreenMainMenu);

    // Comes after the title and first options pictures because it changes game for good. The
    // pictures below switch screens over the state this run leaves behind.
    PlayScriptedRun(game);
    game.screenState = ScreenPaused;
    game.pauseMenuSelection = 0;
    shot("Paused");
    game.pauseMenuSelection = 3;
    shot("PausedMainMenu");
    game.screenState = ScreenGameOver;
    shot("GameOver");

    // The same screens with a gamepad and a plain joystick plugged in show their hint lines.
    SDL_VirtualJoystickDesc pad;
    // Clears the whole struct and fills in its version, so it has to precede the field
    // assignments.
    SDL_INIT_INTERFACE(&pad);
    pad.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    pad.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    pad.naxes = SDL_GAMEPAD_AXIS_COUNT;
    // One bit for each index below the count: a count of 4 would give 0xF.
    pad.button_mask = (1u << SDL_GAMEPAD_BUTTON_COUNT) - 1u;
    pad.axis_mask = (1u << SDL_GAMEPAD_AXIS_COUNT) - 1u;
    pad.name = "Screenshot Pad";
    SDL_VirtualJoystickDesc stick;
    SDL_INIT_INTERFACE(&stick);
    stick.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    stick.nbuttons = 8;
    stick.naxes = 2;
    stick.name = "Screenshot Stick";
    const SDL_JoystickID padId = SDL_AttachVirtualJoystick(&pad);
    const SDL_JoystickID stickId = SDL_AttachVirtualJoystick(&stick);
    OpenInputDevices(app.devices);
    game.screenState = ScreenPaused;
    game.pauseMenuSelection = 1;
    shot("PausedControllers");
    game.screenState = ScreenGameOver;
    shot("GameOverControllers");
    game.screenState = ScreenHelp;
    game.helpReturnState = ScreenPaused;
    shot("HelpFromPauseControllers");
    ShootOptions(game, shot, "FromPauseControllers", ScreenPaused);
    // Close the opened devices before the virtual ones behind them go away. Both must be gone on
    // return, as the next canvas starts with pictures that have no controllers.
    CloseGamepad(app.devices);
    CloseJoystick(app.devices);
    SDL_DetachVirtualJoystick(padId);
    SDL_DetachVirtualJoystick(stickId);

    // These handles came from canvas, which is declared earlier and so outlives app. Clearing them
    // leaves app without a hold on either when it is destroyed.
    app.window = nullptr;
    app.renderer = nullptr;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The exit code is 2 for wrong usage, 1 when SDL or a picture fails, and 0 when all pictures
    // were written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    // Lets joystick input through while no window has focus; set before SDL starts its joystick
    // part.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const OffscreenSdl sdl(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMEPAD);
    if (!sdl.ok) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    bool ok = ShootAll(folder, Widescreen, 1280, 720, "");
    // Runs even if the first pass failed. The suffix keeps it from overwriting that pass:
    // Paused.png and PausedW960.png.
    ok &= ShootAll(folder, Classic4x3, 960, 720, "W960");
    return ok ? 0 : 1;
}
