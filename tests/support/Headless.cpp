/*
 * Lets SDL code run with no display, sound device or GPU, and reads what it drew back for exact
 * comparison. The environment must be set before SDL_Init, which picks the video and audio
 * drivers; then comes a session, then a canvas, destroyed before the session ends. Pixels go from
 * the renderer through one fixed byte layout into a PixelImage. A failed session or canvas shows
 * as ok() being false, a failed read-back as an empty image.
 */
#include "support/Headless.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

std::filesystem::path MakeTemporaryHome()
{
    // mkdtemp replaces the six X characters in place, so it needs this writable string; the caller
    // owns the folder it creates.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

void ConfigureHeadlessEnvironment(const std::filesystem::path& home)
{
    const auto folder = [&](const char* name) {
        const std::filesystem::path path = home / name;
        std::filesystem::create_directories(path);
        return path.string();
    };
    // The last argument 1 overwrites inherited values, so the user's real folders stay out of use.
    setenv("HOME", home.string().c_str(), 1);
    setenv("XDG_DATA_HOME", folder(".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder(".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", folder(".cache").c_str(), 1);
    setenv("XDG_STATE_HOME", folder(".local/state").c_str(), 1);
    setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    // The window framebuffer stays in plain memory: no GPU driver is loaded behind the software renderer.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    // The offscreen driver never gives a window focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

SdlSession::SdlSession(SDL_InitFlags flags)
{
    ok_ = SDL_Init(flags);
}

SdlSession::~SdlSession()
{
    // SDL_Quit ends every subsystem regardless of nesting, so sessions must not overlap.
    if (ok_) {
        SDL_Quit();
    }
}

int PixelImage::Count(PackedColor color, int x0, int y0, int w, int h) const
{
    int count = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            // The bounds come first because At does not check them; in an image 10 wide, x0 = 8
            // with w = 4 examines columns 8 and 9 only.
            if (x >= 0 && y >= 0 && x < width && y < height && At(x, y) == color) {
                ++count;
            }
        }
    }
    return count;
}

HeadlessCanvas::HeadlessCanvas(int outputWidth, int outputHeight, int logicalWidth)
{
    window_ = SDL_CreateWindow("test", outputWidth, outputHeight, SDL_WINDOW_HIDDEN);
    if (!window_) {
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, "software");
    if (!renderer_) {
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (logicalWidth > 0) {
        // A 960 x 720 canvas in a 1920 x 1080 output scales by 1.5 to 1440 x 1080, leaving
        // 240-pixel bars left and right.
        SDL_SetRenderLogicalPresentation(renderer_, logicalWidth, 720, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    }
    Clear();
}

HeadlessCanvas::~HeadlessCanvas()
{
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

void HeadlessCanvas::Clear()
{
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

PixelImage ReadRendererPixels(SDL_Renderer* renderer)
{
    PixelImage image;
    SDL_Surface* raw = SDL_RenderReadPixels(renderer, nullptr);
    if (!raw) {
        return image;
    }
    // RGBA32 means bytes in R, G, B, A order on any endianness, which the p[0] to p[3] reads rely
    // on.
    SDL_Surface* rgba = SDL_ConvertSurface(raw, SDL_PIXELFORMAT_RGBA32);
    SDL_DestroySurface(raw);
    if (!rgba) {
        return image;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by pitch, which may exceed width * 4 through padding.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = MakePackedColor(p[0], p[1], p[2], p[3]);
        }
    }
    SDL_DestroySurface(rgba);
    return image;
}

PixelImage HeadlessCanvas::ReadPixels() const
{
    return ReadRendererPixels(renderer_);
}

// Both lambdas hold a reference, so fake must outlive the clock. With now at 100, a delay of 16
// moves it to 116.
FrameClock ClockOf(FakeClock& fake)
{
    return FrameClock{[&fake] { return fake.now; },
                      [&fake](uint32_t ms) {
                          fake.delays.push_back(ms);
                          fake.now += ms;
                      }};
}

// The keycode stays SDLK_UNKNOWN; only code that reads scancodes recognises the key.
void PushKey(SDL_Scancode scancode)
{
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.down = true;
    SDL_PushEvent(&event);
}

SDL_DisplayMode Mode(int w, int h, float rate, int numerator, int denominator)
{
    SDL_DisplayMode mode{};
    mode.w = w;
    mode.h = h;
    mode.refresh_rate = rate;
    mode.refresh_rate_numerator = numerator;
    mode.refresh_rate_denominator = denominator;
    return mode;
}
