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

// Runs the application's start-up against a user storage folder that each test begins empty, then
// checks the window, the game's display settings and the exact text of Config.ini. A test that
// needs a stored file plants it before starting, since start-up reads it. The fixture owns the SDL
// session, a fake clock and the app, and shuts the app down if it is still running. LogicalWidth
// is global and changed by start-up, so it goes back to 1280 after each test.
SDL_DisplayMode Mode(int w, int h)
{
    SDL_DisplayMode mode{};
    mode.w = w;
    mode.h = h;
    mode.refresh_rate = 60.0f;
    return mode;
}

// Config.ini with the graphics section given; every other option at its default.
std::string WindowedFile(const std::string& width, const std::string& height, const std::string& aspectMode)
{
    std::string file = DefaultOptionsFile(width, height, aspectMode);
    const std::string fullscreen = "Fullscreen=\"1\"";
    // Relies on the default file containing this exact entry. If it were missing, find would
    // return npos and replace would throw std::out_of_range, so a changed default shows up at
    // once.
    file.replace(file.find(fullscreen), fullscreen.size(), "Fullscreen=\"0\"");
    return file;
}

Resolution WindowSizeOf(SDL_Window* window)
{
    Resolution size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

class OptionsStartUp : public testing::Test {
protected:
    // The session is a member and already exists here, so its result can be checked before any
    // test touches a window. Removing the files makes a first run the starting point.
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        RemoveOptionsFiles();
    }
    void TearDown() override
    {
        // Skipped when start-up failed or the test has already shut the app down itself.
        if (started) {
            ShutDown(app);
        }
        LogicalWidth = 1280;
    }
    void Start()
    {
        started = StartUp(app, ClockOf(clock));
        ASSERT_TRUE(started);
        // Window changes may be carried out later by the window system. Waiting for them here lets
        // the tests read the final size and fullscreen state.
        SDL_SyncWindow(app.window);
    }
    Resolution WindowSize() const { return WindowSizeOf(app.window); }
    bool WindowIsFullscreen() const { return (SDL_GetWindowFlags(app.window) & SDL_WINDOW_FULLSCREEN) != 0; }

    // Declared before the app, so it is built first and destroyed last, and SDL outlives what the
    // app holds.
    SdlSession sdl;
    FakeClock clock;
    App app;
    bool started = false;
};

TEST_F(OptionsStartUp, AFirstRunTakesTheDesktopAndWritesTheDefaultFile)
{
    const SDL_DisplayMode* desktop = SDL_GetDesktopDisplayMode(SDL_GetPrimaryDisplay());
    ASSERT_NE(desktop, nullptr);
    // The expectations below follow from this size: 1024 / 768 is 4:3, hence the classic aspect
    // mode and a logical width of 960. Another desktop would stop the test here.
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
    // There was no earlier file, so there was nothing to back up.
    EXPECT_FALSE(std::filesystem::exists(UserStorageFolder() / "Config.ini.bak"));
}

// The same start-up steps for desktops the offscreen driver cannot show: the desktop's size, then
// the display's modes, then the default file.
TEST_F(OptionsStartUp, AFirstRunOnAWideDesktopOrWithoutAModeWritesItsFile)
{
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
        Game game;
        // The desktop's size comes first, and the rebuilt mode list must keep it selected. Sizes
        // of 0 lead to 1280 x 720.
        UseDesktopResolution(game, c.desktop.width, c.desktop.height);
        RebuildDisplayModesFrom(game, c.modes);
        EXPECT_EQ(LogicalWidth, c.logicalWidth) << c.width;
        EXPECT_EQ(SelectedResolution(game).width, std::stoi(c.width));
        ASSERT_TRUE(SaveOptions(game));
        EXPECT_EQ(StoredFile("Config.ini"), DefaultOptionsFile(c.width, c.height, c.aspectMode));
        // The second case leaves 960 behind. Without the reset, the third could not be told apart
        // from one that merely inherited its width.
        LogicalWidth = 1280;
    }
}

TEST_F(OptionsStartUp, ALaterStartOpensTheWindowTheFileAsks)
{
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

// The offscreen display's usable area is 1024 x 768: the default window does not fit, and the
// largest built-in widescreen size that does is 960 x 540.
struct OversizedCase {
    const char* name;
    const char* width;
    const char* height;
    const char* aspectMode;
};

void PrintTo(const OversizedCase& c, std::ostream* out) { *out << c.name; }

// All four end at 960 x 540. Classic1600 shows that the fallback also changes the aspect mode, and
// Default1280 that the default size gets no exception.
const OversizedCase OversizedCases[] = {
    {"W32000", "32000", "18000", "widescreen"},
    // 16:9 and so allowed, but far beyond what a renderer can back.
    {"W2000000000", "2000000000", "1125000000", "widescreen"},
    {"Classic1600", "1600", "1200", "classic4x3"},
    {"Default1280", "1280", "720", "widescreen"},
};

class OversizedWindow : public OptionsStartUp, public testing::WithParamInterface<OversizedCase> {};

TEST_P(OversizedWindow, FallsBackLogsAndIsWrittenForTheNextStart)
{
    const OversizedCase& c = GetParam();
    const std::string stored = std::string(c.width) + "x" + c.height;
    PlantStoredFile("Config.ini", WindowedFile(c.width, c.height, c.aspectMode));
    {
        // The inner block ends this capture after the first start, so the message is counted for
        // that start alone.
        CapturedLog log;
        Start();
        EXPECT_EQ(log.Count("The " + stored + " window in Config.ini does not fit the 1024x768 desktop; "
                            "opening 960x540 instead"),
                  1);
    }
    EXPECT_EQ(WindowSizeOf(app.window).width, 960);
    EXPECT_EQ(WindowSizeOf(app.window).height, 540);
    // The logical width follows the aspect mode, not the window: a 960 px window still draws a
    // 1280 px wide canvas.
    EXPECT_EQ(LogicalWidth, 1280);
    EXPECT_EQ(app.game.AspectMode, Widescreen);
    // The file is read after one frame has run, so it is the settled content that is compared.
    RunFrame(app, ClockOf(clock));
    const std::string written = WindowedFile("960", "540", "widescreen");
    EXPECT_EQ(StoredFile("Config.ini"), written);
    ShutDown(app);
    // Tells TearDown that the app is already down; otherwise it would be shut down twice.
    started = false;

    // The next start opens the written size without a word.
    App next;
    CapturedLog log;
    // Start works on the fixture's app, so this second one is started directly, and the test must
    // also shut it down itself.
    ASSERT_TRUE(StartUp(next, ClockOf(clock)));
    SDL_SyncWindow(next.window);
    EXPECT_EQ(log.Count("does not fit"), 0);
    EXPECT_EQ(WindowSizeOf(next.window).width, 960);
    EXPECT_EQ(WindowSizeOf(next.window).height, 540);
    ShutDown(next);
    EXPECT_EQ(StoredFile("Config.ini"), written);
}

INSTANTIATE_TEST_SUITE_P(Table, OversizedWindow, testing::ValuesIn(OversizedCases),
                         [](const testing::TestParamInfo<OversizedCase>& info) { return std::string(info.param.name); });

// The desktop limit applies to windows. In fullscreen the stored 1600 x 1200 stays selected on a
// 1024 x 768 desktop, nothing is logged, and the file is unchanged after a frame.
TEST_F(OptionsStartUp, AFullscreenStartKeepsAStoredSizeLargerThanTheDesktop)
{
    const std::string file = DefaultOptionsFile("1600", "1200", "classic4x3");
    PlantStoredFile("Config.ini", file);
    CapturedLog log;
    Start();
    EXPECT_EQ(log.Count("does not fit"), 0);
    EXPECT_TRUE(WindowIsFullscreen());
    EXPECT_EQ(SelectedResolution(app.game).width, 1600);
    RunFrame(app, ClockOf(clock));
    EXPECT_EQ(StoredFile("Config.ini"), file);
}

TEST_F(OptionsStartUp, AnUnreadableFileIsKeptBeforeTheFirstRunReplacesIt)
{
    // D83D is the first half of a UTF-16 surrogate pair and 0041 is not a second half, so the
    // value is malformed and the load fails. The backup must hold these same bytes.
    const std::string damaged = "[Options]\r\nLanguage=\"\\xD83D\\x0041\"\r\n";
    PlantStoredFile("Config.ini", damaged);
    Start();
    EXPECT_FALSE(app.optionsLoaded);
    EXPECT_EQ(StoredFile("Config.ini.bak"), damaged);
    EXPECT_EQ(StoredFile("Config.ini"), DefaultOptionsFile("1024", "768", "classic4x3"));
}

} // namespace
