// The one rule for what fits the screen: the size a window is created with, the size once the
// display's list has replaced it, the fallback, over screens, offered sizes and absurd files.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "app/DisplaySettings.h"
#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "app/WindowFit.h"
#include "persist/OptionsFile.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"

namespace {

std::string Text(const Resolution& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

TEST(WindowFit, ASizeAboveZeroFitsWithinTheAreaOrAnUnknownOne)
{
    EXPECT_TRUE(FitsArea({1280, 720}, {1280, 720}));
    EXPECT_TRUE(FitsArea({1024, 768}, {1920, 1040}));
    EXPECT_FALSE(FitsArea({1281, 720}, {1280, 720}));
    EXPECT_FALSE(FitsArea({1920, 1080}, {1920, 1040})); // a panel takes the bottom 40 rows
    EXPECT_TRUE(FitsArea({32000, 18000}, {0, 0}));
    EXPECT_TRUE(FitsArea({32000, 18000}, {1024, 0}));
    EXPECT_FALSE(FitsArea({INT_MAX, INT_MAX}, {1920, 1080}));
    for (const Resolution empty :
         {Resolution{0, 0}, Resolution{0, 720}, Resolution{-1280, -720}, Resolution{1280, -1}}) {
        EXPECT_FALSE(FitsArea(empty, {1920, 1080})) << Text(empty);
        EXPECT_FALSE(FitsArea(empty, {0, 0})) << Text(empty);
    }
}

// The fallback over the built-in tables, as on a display that lists no modes.
TEST(WindowFit, TheFallbackIsTheDefaultWindowOrTheLargestOfTheAspectModeThatFits)
{
    struct Case {
        uint32_t aspectMode;
        Resolution stored;
        Resolution area;
        uint32_t chosenMode;
        Resolution chosen;
    };
    const Case cases[] = {
        {Widescreen, {3840, 2160}, {1920, 1040}, Widescreen, {1280, 720}},
        {Widescreen, {32000, 18000}, {1280, 720}, Widescreen, {1280, 720}}, // exactly the area
        {Widescreen, {1920, 1080}, {1024, 768}, Widescreen, {960, 540}},
        {Widescreen, {1920, 1080}, {1279, 1024}, Widescreen, {960, 540}},
        {Widescreen, {1920, 1080}, {1024, 500}, Widescreen, {800, 450}},
        {Widescreen, {1920, 1080}, {600, 400}, Widescreen, {640, 360}}, // nothing fits: the smallest
        {Widescreen, {1920, 1080}, {0, 0}, Widescreen, {1280, 720}},    // the display could not be read
        {Classic4x3, {1920, 1440}, {1280, 984}, Widescreen, {1280, 720}},
        {Classic4x3, {1600, 1200}, {1024, 768}, Classic4x3, {1024, 768}},
        {Classic4x3, {1600, 1200}, {1000, 740}, Classic4x3, {960, 720}},
        {Classic4x3, {1600, 1200}, {630, 500}, Widescreen, {640, 360}}, // nothing fits: the smallest of either
    };
    for (const Case& c : cases) {
        Game game;
        game.AspectMode = c.aspectMode;
        game.resolutions.assign(1, c.stored);
        game.resolutionIndex = 0;
        EXPECT_TRUE(SelectFallbackWindow(game, c.area)) << Text(c.area);
        EXPECT_EQ(game.AspectMode, c.chosenMode) << Text(c.area);
        EXPECT_EQ(Text(SelectedResolution(game)), Text(c.chosen)) << Text(c.area);
    }
}

TEST(WindowFit, NoFallbackFromTheFallbackItself)
{
    Game game; // widescreen, the default window selected
    EXPECT_FALSE(SelectFallbackWindow(game, {1920, 1040}));
    EXPECT_FALSE(SelectFallbackWindow(game, {0, 0}));
    game.resolutions = {{640, 360}, {960, 540}};
    game.resolutionIndex = 1;
    EXPECT_FALSE(SelectFallbackWindow(game, {1024, 768}));
    EXPECT_EQ(game.resolutions.size(), 2u);

    // The same size in 4:3 mode is not the fallback: 4:3 offers a larger one that fits.
    game.AspectMode = Classic4x3;
    EXPECT_TRUE(SelectFallbackWindow(game, {1024, 768}));
    EXPECT_EQ(game.AspectMode, Classic4x3);
    EXPECT_EQ(Text(SelectedResolution(game)), "1024x768");
}

// A screen: its whole size, the part a window may take, and the modes its display lists.
struct Screen {
    const char* name;
    Resolution bounds;
    Resolution usable;
    std::vector<SDL_DisplayMode> modes;
};

// Widescreen offers the built-in table here: the display lists no size it allows.
const Screen Screen1024x768 = {"1024x768", {1024, 768}, {1024, 768}, {Mode(1024, 768), Mode(800, 600), Mode(640, 480)}};
const Screen Screen1280x1024 = {"1280x1024 with a panel",
                                {1280, 1024},
                                {1280, 994},
                                {Mode(1280, 1024), Mode(1280, 960), Mode(1024, 768), Mode(800, 600), Mode(640, 480)}};
const Screen Screen1366x768 = {"1366x768 with a panel",
                               {1366, 768},
                               {1366, 736},
                               {Mode(1366, 768), Mode(1280, 720), Mode(1024, 768), Mode(800, 600)}};
const Screen Screen1920x1080 = {
    "1920x1080 with a panel",
    {1920, 1080},
    {1920, 1040},
    {Mode(1920, 1080), Mode(1600, 900), Mode(1280, 1024), Mode(1280, 720), Mode(1024, 768)}};
const Screen ScreenWithoutModes = {"1024x768 listing no modes", {1024, 768}, {1024, 768}, {}};
// A display that offers no widescreen size small enough: 4:3 is what fits.
const Screen ScreenWithLargeWideModes = {
    "1024x768 listing 1920x1080 and 800x600", {1024, 768}, {1024, 768}, {Mode(1920, 1080), Mode(800, 600)}};

struct FitCase {
    const Screen* screen;
    std::string width; // as written in Config.ini
    std::string height;
    const char* aspectMode;
    bool fullscreen;
    uint32_t finalMode;
    Resolution finalSize;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.screen->name << ": " << c.width << "x" << c.height << " " << c.aspectMode
         << (c.fullscreen ? " fullscreen" : " windowed");
}

const std::string IntMax = std::to_string(INT_MAX);
constexpr bool Windowed = false;
constexpr bool Fullscreen = true;

const FitCase FitCases[] = {
    {&Screen1024x768, "1280", "720", "widescreen", Windowed, Widescreen, {960, 540}},
    {&Screen1024x768, "1600", "900", "widescreen", Windowed, Widescreen, {960, 540}},
    {&Screen1024x768, "960", "540", "widescreen", Windowed, Widescreen, {960, 540}},
    // Allowed and fitting, but not offered: the list's 1280 x 720 takes its place, and that does not fit.
    {&Screen1024x768, "1024", "576", "widescreen", Windowed, Widescreen, {960, 540}},
    {&Screen1024x768, "1280", "720", "widescreen", Fullscreen, Widescreen, {960, 540}},
    {&Screen1024x768, "65536", "18432", "widescreen", Fullscreen, Widescreen, {960, 540}},
    {&Screen1024x768, "16384", "9216", "widescreen", Fullscreen, Widescreen, {960, 540}},
    {&Screen1024x768, IntMax, "1207959552", "widescreen", Fullscreen, Widescreen, {960, 540}},
    {&Screen1024x768, IntMax, IntMax, "widescreen", Windowed, Widescreen, {960, 540}},
    {&Screen1024x768, "0", "0", "widescreen", Windowed, Widescreen, {960, 540}},
    {&Screen1024x768, "-1280", "-720", "widescreen", Fullscreen, Widescreen, {960, 540}},
    {&Screen1024x768, "1024", "768", "classic4x3", Windowed, Classic4x3, {1024, 768}},
    {&Screen1024x768, "1024", "768", "classic4x3", Fullscreen, Classic4x3, {1024, 768}},
    {&Screen1024x768, "1280", "960", "classic4x3", Windowed, Classic4x3, {1024, 768}},
    {&Screen1024x768, "65536", "49152", "classic4x3", Fullscreen, Classic4x3, {1024, 768}},

    {&Screen1280x1024, "1920", "1080", "widescreen", Windowed, Widescreen, {1280, 720}},
    {&Screen1280x1024, "1280", "720", "widescreen", Windowed, Widescreen, {1280, 720}},
    {&Screen1280x1024, "1280", "960", "classic4x3", Windowed, Classic4x3, {1280, 960}},
    {&Screen1280x1024, "1600", "1200", "classic4x3", Windowed, Widescreen, {1280, 720}},
    // 5:4 is allowed in neither mode: the size selected before the file was read stays.
    {&Screen1280x1024, "1280", "1024", "classic4x3", Windowed, Classic4x3, {1024, 768}},
    {&Screen1280x1024, "1280", "1024", "widescreen", Fullscreen, Widescreen, {1280, 720}},
    {&Screen1280x1024, "65536", "18432", "widescreen", Fullscreen, Widescreen, {1280, 720}},
    {&Screen1280x1024, "0", "-1", "widescreen", Fullscreen, Widescreen, {1280, 720}},

    {&Screen1366x768, "1366", "768", "widescreen", Windowed, Widescreen, {1280, 720}},
    {&Screen1366x768, "1366", "768", "widescreen", Fullscreen, Widescreen, {1366, 768}},
    {&Screen1366x768, "1920", "1080", "widescreen", Fullscreen, Widescreen, {1280, 720}},
    {&Screen1366x768, "1600", "900", "widescreen", Windowed, Widescreen, {1280, 720}},
    {&Screen1366x768, "1280", "800", "widescreen", Windowed, Widescreen, {1280, 720}},
    // The list's default here is its last size, 1366 x 768, which is taller than the usable area.
    {&Screen1366x768, "1024", "576", "widescreen", Windowed, Widescreen, {1280, 720}},
    {&Screen1366x768, "1024", "768", "classic4x3", Windowed, Widescreen, {1280, 720}},
    {&Screen1366x768, "1024", "768", "classic4x3", Fullscreen, Classic4x3, {1024, 768}},
    {&Screen1366x768, IntMax, "1207959552", "widescreen", Fullscreen, Widescreen, {1280, 720}},

    {&Screen1920x1080, "1920", "1080", "widescreen", Windowed, Widescreen, {1280, 720}},
    {&Screen1920x1080, "1920", "1080", "widescreen", Fullscreen, Widescreen, {1920, 1080}},
    {&Screen1920x1080, "1600", "900", "widescreen", Windowed, Widescreen, {1600, 900}},
    {&Screen1920x1080, "2560", "1440", "widescreen", Windowed, Widescreen, {1280, 720}},
    {&Screen1920x1080, "3840", "2160", "widescreen", Fullscreen, Widescreen, {1280, 720}},
    {&Screen1920x1080, "65536", "18432", "widescreen", Fullscreen, Widescreen, {1280, 720}},
    {&Screen1920x1080, IntMax, "1207959552", "widescreen", Windowed, Widescreen, {1280, 720}},
    {&Screen1920x1080, "1920", "1440", "classic4x3", Windowed, Widescreen, {1280, 720}},
    {&Screen1920x1080, "1024", "576", "widescreen", Windowed, Widescreen, {1280, 720}},
    // In fullscreen the list's default, 1920 x 1080, is the display itself.
    {&Screen1920x1080, "1024", "576", "widescreen", Fullscreen, Widescreen, {1920, 1080}},

    {&ScreenWithoutModes, "1920", "1080", "widescreen", Windowed, Widescreen, {960, 540}},
    {&ScreenWithoutModes, "1024", "576", "widescreen", Windowed, Widescreen, {960, 540}},
    {&ScreenWithLargeWideModes, "1920", "1080", "widescreen", Windowed, Classic4x3, {800, 600}},
    {&ScreenWithLargeWideModes, "1920", "1080", "widescreen", Fullscreen, Classic4x3, {800, 600}},
};

class FitRule : public testing::TestWithParam<FitCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        RemoveOptionsFiles();
    }
    void TearDown() override { LogicalWidth = 1280; }

    SdlSession sdl{SDL_INIT_VIDEO};
};

// The start-up's steps over the screen: Config.ini read, the size the window is created with
// fitted, the display's list built, fitted again; the graphics page then shows that size.
TEST_P(FitRule, TheWindowFitsTheScreenFromItsCreationOn)
{
    const FitCase& c = GetParam();
    PlantStoredFile("Config.ini", DefaultOptionsFile(c.width, c.height, c.aspectMode, c.fullscreen ? "1" : "0"));
    Game game;
    ASSERT_TRUE(LoadOptions(game));
    ASSERT_EQ(game.Fullscreen, c.fullscreen);
    const Resolution area = c.fullscreen ? c.screen->bounds : c.screen->usable;

    FitSelectedWindow(game, area);
    const Resolution created = SelectedResolution(game);
    EXPECT_TRUE(FitsArea(created, area)) << "created at " << Text(created);

    RebuildDisplayModesFrom(game, c.screen->modes);
    FitSelectedWindow(game, area);
    EXPECT_EQ(Text(SelectedResolution(game)), Text(c.finalSize));
    EXPECT_EQ(game.AspectMode, c.finalMode);
    EXPECT_TRUE(IsResolutionAllowed(game.AspectMode, c.finalSize.width, c.finalSize.height));

    // Opening the graphics page rebuilds the list: it holds the size, so the page shows it.
    RebuildDisplayModesFrom(game, c.screen->modes);
    EXPECT_EQ(Text(SelectedResolution(game)), Text(c.finalSize));
    EXPECT_FALSE(FitSelectedWindow(game, area)) << "fitted once, it stays";
}

INSTANTIATE_TEST_SUITE_P(Screens, FitRule, testing::ValuesIn(FitCases));

// The offscreen driver, on which the tests and the built game run, has one display.
TEST(WindowFit, TheOffscreenDisplayIs1024x768AndAllOfItUsable)
{
    SdlSession sdl(SDL_INIT_VIDEO);
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    EXPECT_EQ(Text(WindowArea(nullptr, false)), "1024x768");
    EXPECT_EQ(Text(WindowArea(nullptr, true)), "1024x768");
    SDL_Window* window = SDL_CreateWindow("area", 640, 360, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_EQ(Text(WindowArea(window, false)), "1024x768");
    SDL_DestroyWindow(window);
}

} // namespace
