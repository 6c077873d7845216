#pragma once
// Headless harness shared by every test program.
#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/FrameLoop.h"
#include "gfx/PackedColor.h"

// A fresh folder under the system's temporary folder.
std::filesystem::path MakeTemporaryHome();

// HOME and XDG_* into home; SDL's offscreen video, software renderer and dummy audio;
// joystick events without window focus.
void ConfigureHeadlessEnvironment(const std::filesystem::path& home);

// A display mode as a display's list would report it.
SDL_DisplayMode Mode(int w, int h, float rate = 60.0f, int numerator = 0, int denominator = 0);

// SDL initialised for one scope.
class SdlSession {
public:
    explicit SdlSession(SDL_InitFlags flags = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMEPAD);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// SDL's dummy video driver for one scope, to be made before SDL is initialised. The offscreen
// driver cannot move a window (SDL_SetWindowPosition is not supported there); the dummy driver,
// just as headless, keeps window positions.
struct DummyVideo {
    DummyVideo() { SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "dummy", SDL_HINT_OVERRIDE); }
    ~DummyVideo() { SDL_ResetHint(SDL_HINT_VIDEO_DRIVER); }
    DummyVideo(const DummyVideo&) = delete;
    DummyVideo& operator=(const DummyVideo&) = delete;
};

// Pixels read back from a renderer, as PackedColor values in row order.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<PackedColor> pixels;

    PackedColor At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Number of pixels of exactly this colour inside the rectangle.
    int Count(PackedColor color, int x0, int y0, int w, int h) const;
};

// The renderer's whole viewport in output pixels; works after a present on the software renderer too.
PixelImage ReadRendererPixels(SDL_Renderer* renderer);

// An offscreen window with a software renderer. With logicalWidth > 0 the W x 720 logical
// canvas is letterboxed into the output, as the game does.
class HeadlessCanvas {
public:
    HeadlessCanvas(int outputWidth, int outputHeight, int logicalWidth = 0);
    ~HeadlessCanvas();
    HeadlessCanvas(const HeadlessCanvas&) = delete;
    HeadlessCanvas& operator=(const HeadlessCanvas&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool ok() const { return window_ && renderer_; }

    // Clears to opaque black.
    void Clear();
    // The whole viewport in output pixels; read before presenting.
    PixelImage ReadPixels() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Queues a key press (not a repeat) for the next event pump.
void PushKey(SDL_Scancode scancode);

// A clock the tests move by hand; delays advance it too.
struct FakeClock {
    uint64_t now = 0;
    std::vector<uint32_t> delays;
};

// A FrameClock that reads fake.now; each delay is recorded and moves fake.now on.
FrameClock ClockOf(FakeClock& fake);
