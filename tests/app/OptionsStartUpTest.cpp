// Start-up with and without Config.ini, through the real start-up on the offscreen driver.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/DisplaySettings.h"
#include "app/LogicalCanvas.h"
#include "persist/OptionsFile.h"
#include "support/CapturedLog.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"

namespace {

// Config.ini with the graphics section given and a window; every other option at its default.
std::string WindowedFile(const std::string& width, const std::string& height, const std::string& aspectMode)
{
    // The "0" turns fullscreen off; without a fourth argument the default file matches a
    // fullscreen start, as the first-run test shows.
    return DefaultOptionsFile(width, height, aspectMode, "0");
}

Resolution WindowSizeOf(SDL_Window* window)
{
    Resolution size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

// Holds one start of the program for each test. The members are destroyed in reverse order, so app
// goes before the SDL session it was started in.
class OptionsStartUp : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        // A file left by an earlier test would turn a first run into a later one.
        RemoveOptionsFiles();
    }
    void TearDown() override
    {
        // A test that shuts app down itself clears started, so that the shutdown is not repeated
        // here.
        if (started) {
            ShutDown(app);
        }
        // This is a global that a classic 4:3 start leaves at 960; the next test must begin from
        // 1280 again.
        LogicalWidth = 1280;
    }
    void Start()
    {
        started = StartUp(app, ClockOf(clock));
        ASSERT_TRUE(started);
        // SDL may carry out window requests after the call that made them returns. Waiting here
        // lets the tests read the final size and fullscreen flag.
        SDL_SyncWindow(app.window);
    }
    Resolution WindowSize() const { return WindowSizeOf(app.window); }
    bool WindowIsFullscreen() const { return (SDL_GetWindowFlags(app.window) & SDL_WINDOW_FULLSCREEN) != 0; }

    SdlSession sdl;
    FakeClock clock;
    App app;
    bool started = false;
};

TEST_F(OptionsStartUp, AFirstRunTakesTheDesktopAndWritesTheDefaultFile)
{
    const SDL_DisplayMode* desktop = SDL_GetDesktopDisplayMode(SDL_GetPrimaryDisplay());
    ASSERT_NE(desktop, nullptr);
    // Every size expected below follows from this display: 1024 x 768 is 4:3, so the aspect mode
    // is classic and the canvas, 720 high, is 720 * 4 / 3 = 960 wide.
    ASSERT_EQ(desktop->w, 1024); // the offscreen driver's one display
    ASSERT_EQ(desktop->h, 768);

    Start();
    const Game& game = app.game;
    EXPECT_FALSE(app.optionsLoaded);
    EXPECT_EQ(game.AspectMode, Classic4x3);
    // The offscreen display lists no fullscreen modes: the built-in table is offered, at the desktop's size.
    EXPECT_EQ(game.resolutions.size(), std::size(ClassicResolutions));
    EXPECT_EQ(SelectedResolution(game).width, 1024);
    EXPECT_EQ(SelectedResolution(game).height, 768);
    EXPECT_EQ(LogicalWidth, 960);
    EXPECT_TRUE(WindowIsFullscreen());
    EXPECT_EQ(WindowSize().width, 1024);
    EXPECT_EQ(WindowSize().height, 768);
    EXPECT_EQ(game.refreshRates, (std::vector<int32_t>{0}));
    EXPECT_EQ(StoredFile("Config.ini"), DefaultOptionsFile("1024", "768", "classic4x3"));
    // There was no earlier file to keep, so no backup may appear.
    EXPECT_FALSE(std::filesystem::exists(UserStorageFolder() / "Config.ini.bak"));
}

// The same start-up steps for desktops the offscreen driver cannot show: the desktop's size, then
// the display's modes, then the default file.
TEST_F(OptionsStartUp, AFirstRunOnAWideDesktopOrWithoutAModeWritesItsFile)
{
    // The sizes are text because they are compared with the file's text; std::stoi gives the
    // number where one is needed.
    struct Case {
        Resolution desktop;
        std::vector<SDL_DisplayMode> modes;
        const char* width;
        const char* height;
        const char* aspectMode;
        int32_t logicalWidth;
    };
    const std::vector<Case> cases = {
        {{1920, 1080}, {Mode(1920, 1080), Mode(1280, 720), Mode(1024, 768)}, "1920", "1080", "widescreen", 1280},
        {{1024, 768}, {Mode(1024, 768), Mode(1920, 1080), Mode(800, 600)}, "1024", "768", "classic4x3", 960},
        {{0, 0}, {}, "1280", "720", "widescreen", 1280}, // no display mode could be read
    };
    for (const Case& c : cases) {
        // A fresh Game keeps one case's resolution and mode list out of the next.
        Game game;
        UseDesktopResolution(game, c.desktop.width, c.desktop.height);
        RebuildDisplayModesFrom(game, c.modes);
        // The two calls above must have set this. In the second case the display also lists 1920 x
        // 1080, yet the 1024 x 768 desktop decides and gives 960.
        EXPECT_EQ(LogicalWidth, c.logicalWidth) << c.width;
        EXPECT_EQ(SelectedResolution(game).width, std::stoi(c.width));
        ASSERT_TRUE(SaveOptions(game));
        EXPECT_EQ(StoredFile("Config.ini"), DefaultOptionsFile(c.width, c.height, c.aspectMode));
        // Without this the 960 of the classic case would still stand when the next case begins.
        LogicalWidth = 1280;
    }
}

TEST_F(OptionsStartUp, ALaterStartOpensTheWindowTheFileAsks)
{
    // 960 x 720 is 4:3 and fits the 1024 x 768 display, so it is opened as it stands.
    const std::string file = WindowedFile("960", "720", "classic4x3");
    PlantStoredFile("Config.ini", file);
    Start();
    EXPECT_TRUE(app.optionsLoaded);
    EXPECT_FALSE(WindowIsFullscreen());
    EXPECT_EQ(WindowSize().width, 960);
    EXPECT_EQ(WindowSize().height, 720);
    EXPECT_EQ(LogicalWidth, 960);
    EXPECT_TRUE(app.game.vsyncActive);
    EXPECT_EQ(StoredFile("Config.ini"), file); // nothing changed, nothing written
}

// The offscreen display is 1024 x 768, all of it usable: the default window does not fit, and the
// largest built-in widescreen size that does is 960 x 540.
struct OversizedCase {
    // This becomes the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    const char* width;
    const char* height;
    const char* aspectMode;
    bool fullscreen;
    // The whole log message, expected exactly once.
    const char* logged;
    // The size used instead, which is also what Config.ini must hold afterwards.
    const char* finalWidth;
    const char* finalHeight;
    const char* finalAspectMode;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const OversizedCase& c, std::ostream* out) { *out << c.name; }

std::string OptionsFile(const char* width, const char* height, const char* aspectMode, bool fullscreen)
{
    return DefaultOptionsFile(width, height, aspectMode, fullscreen ? "1" : "0");
}

// The fallback stays in the row's aspect mode: widescreen rows end at 960 x 540, classic rows at
// 1024 x 768. The huge heights still follow the shape: 2000000000 * 9 / 16 = 1125000000, and
// 2147483647 * 9 / 16 rounds up to 1207959552. The 65536 x 18432 row is 32:9, so wider shapes are
// covered too.
const OversizedCase OversizedCases[] = {
    {"W32000", "32000", "18000", "widescreen", false,
     "The 32000x18000 window in Config.ini does not fit the 1024x768 desktop; opening 960x540 instead", "960", "540",
     "widescreen"},
    // 16:9 and so allowed, but far beyond what a renderer can back.
    {"W2000000000", "2000000000", "1125000000", "widescreen", false,
     "The 2000000000x1125000000 window in Config.ini does not fit the 1024x768 desktop; opening 960x540 instead",
     "960", "540", "widescreen"},
    {"Classic1600", "1600", "1200", "classic4x3", false,
     "The 1600x1200 window in Config.ini does not fit the 1024x768 desktop; opening 1024x768 instead", "1024", "768",
     "classic4x3"},
    {"Default1280", "1280", "720", "widescreen", false,
     "The 1280x720 window in Config.ini does not fit the 1024x768 desktop; opening 960x540 instead", "960", "540",
     "widescreen"},
    // Fits, but the display's list does not hold it and puts its default, 1280 x 720, in its place.
    {"NotOffered1024x576", "1024", "576", "widescreen", false,
     "The 1024x576 window in Config.ini is not offered, and 1280x720 in its place does not fit the 1024x768 desktop; "
     "opening 960x540 instead",
     "960", "540", "widescreen"},
    // The size a fullscreen window is created with is the one it takes on leaving fullscreen.
    {"Fullscreen65536", "65536", "18432", "widescreen", true,
     "The 65536x18432 fullscreen size in Config.ini does not fit the 1024x768 display; using 960x540 instead", "960",
     "540", "widescreen"},
    {"FullscreenIntMax", "2147483647", "1207959552", "widescreen", true,
     "The 2147483647x1207959552 fullscreen size in Config.ini does not fit the 1024x768 display; using 960x540 "
     "instead",
     "960", "540", "widescreen"},
    {"Fullscreen16384", "16384", "9216", "widescreen", true,
     "The 16384x9216 fullscreen size in Config.ini does not fit the 1024x768 display; using 960x540 instead", "960",
     "540", "widescreen"},
    {"FullscreenClassic1600", "1600", "1200", "classic4x3", true,
     "The 1600x1200 fullscreen size in Config.ini does not fit the 1024x768 display; using 1024x768 instead", "1024",
     "768", "classic4x3"},
};

class OversizedWindow : public OptionsStartUp, public testing::WithParamInterface<OversizedCase> {};

// Runs two starts on one file: the first must replace the size and store the replacement, the
// second must accept what was stored.
TEST_P(OversizedWindow, FallsBackLogsAndIsWrittenForTheNextStart)
{
    const OversizedCase& c = GetParam();
    const Resolution final{std::stoi(c.finalWidth), std::stoi(c.finalHeight)};
    PlantStoredFile("Config.ini", OptionsFile(c.width, c.height, c.aspectMode, c.fullscreen));
    {
        // The block ends this capture before the second start opens its own, so each log is
        // counted for one start.
        CapturedLog log;
        Start();
        EXPECT_EQ(log.Count(c.logged), 1);
        // Counting the bare phrase also catches a second message that names other sizes.
        EXPECT_EQ(log.Count("does not fit"), 1) << "one line for one start";
    }
    EXPECT_EQ(WindowIsFullscreen(), c.fullscreen);
    // A fullscreen window need not have the selected size, so there the fallback is checked
    // through the selected resolution alone.
    if (!c.fullscreen) {
        EXPECT_EQ(WindowSize().width, final.width);
        EXPECT_EQ(WindowSize().height, final.height);
    }
    EXPECT_EQ(SelectedResolution(app.game).width, final.width) << "the graphics page shows the size in use";
    EXPECT_EQ(SelectedResolution(app.game).height, final.height);
    // The std::string makes this a comparison of text; two const char pointers would compare
    // addresses.
    EXPECT_EQ(LogicalWidth, std::string(c.finalAspectMode) == "classic4x3" ? 960 : 1280);
    // The file is compared after one frame, by which time the replacement must have been written.
    RunFrame(app, ClockOf(clock));
    const std::string written = OptionsFile(c.finalWidth, c.finalHeight, c.finalAspectMode, c.fullscreen);
    EXPECT_EQ(StoredFile("Config.ini"), written);
    ShutDown(app);
    // TearDown must not shut down app a second time.
    started = false;

    // The next start opens the written size without a word.
    App next;
    CapturedLog log;
    ASSERT_TRUE(StartUp(next, ClockOf(clock)));
    SDL_SyncWindow(next.window);
    EXPECT_EQ(log.Count("does not fit"), 0);
    EXPECT_EQ(SelectedResolution(next.game).width, final.width);
    EXPECT_EQ(SelectedResolution(next.game).height, final.height);
    if (!c.fullscreen) {
        EXPECT_EQ(WindowSizeOf(next.window).width, final.width);
        EXPECT_EQ(WindowSizeOf(next.window).height, final.height);
    }
    // The fixture knows only app, so this second program is ended by hand.
    ShutDown(next);
    // Neither the second start nor its shutdown may alter the stored size.
    EXPECT_EQ(StoredFile("Config.ini"), written);
}

INSTANTIATE_TEST_SUITE_P(Table, OversizedWindow, testing::ValuesIn(OversizedCases),
                         [](const testing::TestParamInfo<OversizedCase>& info) { return std::string(info.param.name); });

// The stored size equals the display's, which is the limit case: a size that just fills the
// display counts as fitting.
TEST_F(OptionsStartUp, AFullscreenStartKeepsAStoredSizeThatFitsTheDisplay)
{
    const std::string file = DefaultOptionsFile("1024", "768", "classic4x3");
    PlantStoredFile("Config.ini", file);
    CapturedLog log;
    Start();
    EXPECT_EQ(log.Count("does not fit"), 0);
    EXPECT_TRUE(WindowIsFullscreen());
    EXPECT_EQ(SelectedResolution(app.game).width, 1024);
    // Gives a pending write the chance to land, so that an unwanted change to the file would show.
    RunFrame(app, ClockOf(clock));
    EXPECT_EQ(StoredFile("Config.ini"), file);
}

TEST_F(OptionsStartUp, AnUnreadableFileIsKeptBeforeTheFirstRunReplacesIt)
{
    // The doubled backslashes put the escapes into the file as text. D83D is the first half of a
    // UTF-16 surrogate pair and 0041 is not a second half, so the value is no valid text.
    const std::string damaged = "[Options]\r\nLanguage=\"\\xD83D\\x0041\"\r\n";
    PlantStoredFile("Config.ini", damaged);
    Start();
    EXPECT_FALSE(app.optionsLoaded);
    // The backup must hold the damaged text unchanged, while Config.ini gets the same defaults as
    // on a first run.
    EXPECT_EQ(StoredFile("Config.ini.bak"), damaged);
    EXPECT_EQ(StoredFile("Config.ini"), DefaultOptionsFile("1024", "768", "classic4x3"));
}

} // namespace
