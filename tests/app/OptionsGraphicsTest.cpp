// The graphics page against a real window on the offscreen driver: stepping, APPLY, REVERT, BACK and
// defaults, and a run in progress kept relative to its road; every size applied on the game's own
// window, on the offscreen driver and on one that moves windows, stays on the screen.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/App.h"
#include "app/DisplaySettings.h"
#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "app/ScreenKeys.h"
#include "game/Road.h"
#include "game/Run.h"
#include "support/CapturedLog.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"

namespace {

constexpr uint32_t Right = SDL_SCANCODE_RIGHT;
constexpr uint32_t Enter = SDL_SCANCODE_RETURN;
constexpr uint32_t Escape = SDL_SCANCODE_ESCAPE;

// The numbers are the rows' places on the page from the top. Row 2, the refresh rate, has no
// constant as no test here steps it; the four fixed rows follow the five settings.
constexpr uint32_t ResolutionRow = 0;
constexpr uint32_t AspectRow = 1;
constexpr uint32_t DisplayModeRow = 3;
constexpr uint32_t VSyncRow = 4;
constexpr uint32_t DefaultsRow = 5;
constexpr uint32_t ApplyRow = 6;
constexpr uint32_t RevertRow = 7;
constexpr uint32_t BackRow = 8;

// Key presses go through the game's own handler with a real window and renderer. The tests keep
// two things apart: the edited fields in the game, which change at once, and the window with
// LogicalWidth, which change on APPLY.
class GraphicsPageOnTheWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        canvas = std::make_unique<HeadlessCanvas>(1280, 720, 1280);
        ASSERT_TRUE(canvas->ok()) << SDL_GetError();
        // The game as start-up leaves it: 1280 x 720 widescreen, fullscreen, the lists built.
        RebuildDisplayModes(game, window());
        // The mode lists are built before this call because the selected size is an entry in them.
        ApplyDisplaySettings(game, window(), renderer());
        // SDL may carry out window changes later than the call that asks for them. Waiting here
        // makes the flags and sizes read afterwards the final ones.
        SDL_SyncWindow(window());
        ASSERT_TRUE(Fullscreen());
        ASSERT_EQ(LogicalWidth, 1280);
        // Cleared so that a test finding it set knows that its own APPLY did it.
        game.resetFrameTimer = false;
    }
    void TearDown() override
    {
        // The window and renderer have to go while SDL is still running. LogicalWidth is global
        // and would carry a 4:3 width into the next test.
        canvas.reset();
        LogicalWidth = 1280;
    }

    SDL_Window* window() const { return canvas->window(); }
    SDL_Renderer* renderer() const { return canvas->renderer(); }
    // Asks the window itself, whereas game.Fullscreen is the value being edited; between an edit
    // and APPLY the two differ.
    bool Fullscreen() const { return (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN) != 0; }

    void Press(uint32_t key) { HandleKeyDown(game, window(), renderer(), key); }
    void OnRow(uint32_t row, uint32_t key)
    {
        // Places the cursor directly, so a test does not depend on how the arrow keys move through
        // the rows.
        game.graphicsPageSelection = row;
        Press(key);
    }
    // The options from the title, on the graphics page.
    void OpenGraphicsPage()
    {
        game.screenState = ScreenMainMenu;
        // With a run to continue, the title menu has one more entry above the options, which moves
        // them from 1 to 2.
        game.mainMenuSelection = game.HasRunState ? 2 : 1;
        Press(Enter);
        // Entry 1 of the page list is graphics, after controls. Opening the page takes the
        // snapshot that REVERT, BACK and APPLY compare with or restore.
        game.menuPageSelection = 1;
        Press(Enter);
        ASSERT_EQ(game.optionsPage, PageGraphics);
        ASSERT_TRUE(game.graphicsSnapshotValid);
    }

    // Declared before the canvas and so destroyed after it, also when SetUp stops halfway.
    SdlSession sdl;
    std::unique_ptr<HeadlessCanvas> canvas;
    Game game;
};

TEST_F(GraphicsPageOnTheWindow, ApplyAClassicWindowThenFullscreenAgain)
{
    OpenGraphicsPage();
    // Changing the aspect keeps the height of 720 and picks the matching 4:3 size, so 1280 x 720
    // becomes 960 x 720.
    OnRow(AspectRow, Right);
    OnRow(DisplayModeRow, Enter);
    ASSERT_EQ(SelectedResolution(game).width, 960);
    ASSERT_EQ(SelectedResolution(game).height, 720);
    ASSERT_FALSE(game.Fullscreen);
    EXPECT_TRUE(Fullscreen()) << "the window waits for APPLY";
    EXPECT_EQ(LogicalWidth, 1280);

    OnRow(ApplyRow, Enter);
    SDL_SyncWindow(window());
    int w = 0, h = 0;
    SDL_GetWindowSize(window(), &w, &h);
    EXPECT_FALSE(Fullscreen());
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 720);
    // The canvas width follows the aspect mode at a height of 720: 960 for 4:3, 1280 for
    // widescreen.
    EXPECT_EQ(LogicalWidth, 960);
    EXPECT_TRUE(game.optionsDirty);
    EXPECT_TRUE(game.resetFrameTimer);
    EXPECT_FALSE(GraphicsEditDiffers(game)) << "APPLY takes a new snapshot";

    // Reset so that the second APPLY has to mark the options changed by itself.
    game.optionsDirty = false;
    OnRow(DisplayModeRow, Enter);
    OnRow(ApplyRow, Enter);
    SDL_SyncWindow(window());
    EXPECT_TRUE(Fullscreen());
    EXPECT_EQ(LogicalWidth, 960) << "still 4:3";
    EXPECT_TRUE(game.optionsDirty);
}

TEST_F(GraphicsPageOnTheWindow, ApplyWithoutAChangeLeavesWindowAndOptionsAlone)
{
    OpenGraphicsPage();
    OnRow(VSyncRow, Enter);
    OnRow(VSyncRow, Enter); // back to where it was
    OnRow(ApplyRow, Enter);
    // What counts is the difference from the snapshot, not that keys were pressed: VSync toggled
    // twice has its old value again.
    EXPECT_FALSE(game.optionsDirty);
    EXPECT_FALSE(game.resetFrameTimer);
    EXPECT_TRUE(Fullscreen());
}

TEST_F(GraphicsPageOnTheWindow, BackAndRevertRestoreTheSnapshotWithoutTouchingTheWindow)
{
    OpenGraphicsPage();
    OnRow(AspectRow, Right);
    OnRow(VSyncRow, Enter);
    OnRow(RevertRow, Enter);
    EXPECT_EQ(game.AspectMode, uint32_t(Widescreen));
    EXPECT_TRUE(game.VSync);
    EXPECT_EQ(SelectedResolution(game).width, 1280);
    // REVERT stays on the page, so the snapshot is still needed; leaving the page, as below, drops
    // it.
    EXPECT_TRUE(game.graphicsSnapshotValid);

    // The BACK row and the Escape key have to discard the edits in the same way.
    for (const bool backRow : {true, false}) {
        OnRow(AspectRow, Right);
        OnRow(DisplayModeRow, Enter);
        if (backRow) {
            OnRow(BackRow, Enter);
        } else {
            Press(Escape);
        }
        EXPECT_EQ(game.optionsPage, PageMenu);
        EXPECT_FALSE(game.graphicsSnapshotValid);
        EXPECT_EQ(game.AspectMode, uint32_t(Widescreen));
        EXPECT_TRUE(game.Fullscreen);
        EXPECT_EQ(SelectedResolution(game).width, 1280);
        EXPECT_EQ(SelectedResolution(game).height, 720);
        EXPECT_TRUE(Fullscreen());
        EXPECT_EQ(LogicalWidth, 1280);
        EXPECT_FALSE(game.optionsDirty);
        EXPECT_FALSE(game.resetFrameTimer);
        // Opens the page again for the next way out, with a new snapshot.
        game.menuPageSelection = 1;
        Press(Enter);
    }
}

TEST_F(GraphicsPageOnTheWindow, DefaultsSetTheLiveFieldsAndApplyCarriesThem)
{
    // Starts from applied settings that differ from the defaults, so that the defaults visibly
    // change them. The lists are rebuilt since the sizes offered depend on the aspect mode.
    game.AspectMode = Classic4x3;
    game.Fullscreen = false;
    game.VSync = false;
    RebuildDisplayModes(game, window());
    ApplyDisplaySettings(game, window(), renderer());
    ASSERT_EQ(LogicalWidth, 960);
    OpenGraphicsPage();
    OnRow(DefaultsRow, Enter);
    EXPECT_EQ(game.AspectMode, uint32_t(Widescreen));
    EXPECT_EQ(SelectedResolution(game).width, 1280);
    EXPECT_EQ(SelectedResolution(game).height, 720);
    EXPECT_EQ(game.RefreshRate, 0);
    EXPECT_TRUE(game.Fullscreen);
    EXPECT_TRUE(game.VSync);
    EXPECT_EQ(LogicalWidth, 960) << "the window waits for APPLY";
    OnRow(ApplyRow, Enter);
    SDL_SyncWindow(window());
    EXPECT_EQ(LogicalWidth, 1280);
    EXPECT_TRUE(Fullscreen());
}

// Narrowing the canvas from 1280 to 960 moves the road left by (1280 - 960) / 2 = 160, and
// whatever is on it has to move along: the shot from 700 to 540, the blast from 650 to 490.
TEST_F(GraphicsPageOnTheWindow, ARunInProgressKeepsItsPictureRelativeToTheRoad)
{
    game.rng.seed(11);
    StartNewRun(game);
    game.HasRunState = true;
    game.PlayerLane = 6;
    // The player's X comes from the lane and the road, so it is worked out again after the lane is
    // set by hand.
    RelayoutLanes(game);
    PlayerBullet shot;
    shot.X = 700.0f;
    game.Bullets.push_back(shot);
    Explosion blast;
    blast.X = 650.0f;
    game.Explosions.push_back(blast);
    // Taken before the width changes; RoadLeft gives another value afterwards.
    const float roadToPlayer = game.Player.X - RoadLeft();

    game.screenState = ScreenPaused;
    game.pauseMenuSelection = 1;
    Press(Enter);
    game.menuPageSelection = 1;
    Press(Enter);
    OnRow(AspectRow, Right);
    OnRow(ApplyRow, Enter);
    ASSERT_EQ(LogicalWidth, 960);
    EXPECT_FLOAT_EQ(game.Bullets[0].X, 540.0f);
    EXPECT_FLOAT_EQ(game.Explosions[0].X, 490.0f);
    EXPECT_FLOAT_EQ(game.Player.X, LaneCenterX(6));
    EXPECT_FLOAT_EQ(game.Player.X - RoadLeft(), roadToPlayer);

    // The first Escape closes the graphics page, the second the options, which return to the
    // paused run they were opened from.
    Press(Escape);
    Press(Escape);
    EXPECT_EQ(game.screenState, ScreenPaused);
    EXPECT_TRUE(game.HasRunState);
}

// The game's own window, opened by the start-up from Config.ini, on the driver the case names.
struct ApplyCase {
    const char* name;
    bool dummyDriver; // moves windows; the offscreen driver cannot
    bool startFullscreen;
};

// GoogleTest finds this by its name and parameter and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const ApplyCase& c, std::ostream* out) { *out << c.name; }

const ApplyCase ApplyCases[] = {
    {"OffscreenFromAWindow", false, false},
    {"OffscreenFromFullscreen", false, true},
    {"DummyFromAWindow", true, false},
    {"DummyFromFullscreen", true, true},
};

// Brings up the whole application, so the window is the one StartUp opens from the planted
// Config.ini. The clock is a fake one handed to StartUp and RunFrame.
class GraphicsApplyOnTheGamesWindow : public testing::TestWithParam<ApplyCase> {
protected:
    void SetUp() override
    {
        // SDL chooses its video driver when it is initialised, so the dummy driver has to be
        // requested before the session starts.
        if (GetParam().dummyDriver) {
            dummy.emplace();
        }
        sdl.emplace();
        ASSERT_TRUE(sdl->ok()) << SDL_GetError();
        RemoveOptionsFiles();
        const char* fullscreen = GetParam().startFullscreen ? "1" : "0";
        // Has to be in place before StartUp reads it. 960 x 540 fits the display, so the start
        // itself needs no fallback.
        PlantStoredFile("Config.ini", DefaultOptionsFile("960", "540", "widescreen", fullscreen));
        started = StartUp(app, ClockOf(clock));
        ASSERT_TRUE(started);
    }
    void TearDown() override
    {
        // SetUp can stop before the application is up, and then there is nothing to shut down. The
        // rest is undone in the reverse order of SetUp.
        if (started) {
            ShutDown(app);
        }
        sdl.reset();
        dummy.reset();
        LogicalWidth = 1280;
    }
    void OnRow(uint32_t row, uint32_t key)
    {
        app.game.graphicsPageSelection = row;
        HandleKeyDown(app.game, app.window, app.renderer, key);
    }

    std::optional<DummyVideo> dummy;
    std::optional<SdlSession> sdl;
    FakeClock clock;
    App app;
    bool started = false;
};

// Every size of the list applied in a window: what fits is taken, what does not falls back as a
// start does, with one line naming the size chosen, and the page shows the size in use.
TEST_P(GraphicsApplyOnTheGamesWindow, EverySizeAppliedInAWindowStaysInsideTheUsableBounds)
{
    Game& game = app.game;
    game.screenState = ScreenOptions;
    game.optionsPage = PageGraphics;
    // The page was set without being opened, so a key press is needed for the snapshot. The size
    // it steps to does not matter, as the loop sets the index itself.
    OnRow(ResolutionRow, Right); // the page takes its snapshot on its first key
    if (game.Fullscreen) {
        OnRow(DisplayModeRow, Enter);
    }
    SDL_Rect usable{};
    ASSERT_TRUE(SDL_GetDisplayUsableBounds(SDL_GetDisplayForWindow(app.window), &usable));
    EXPECT_EQ(usable.w, 1024);
    EXPECT_EQ(usable.h, 768);

    const int32_t count = int32_t(ResolutionChoices(game).size());
    ASSERT_EQ(count, int32_t(std::size(WidescreenResolutions))) << "the display lists no modes";
    for (int32_t index = 0; index < count; ++index) {
        game.resolutionIndex = index;
        const Resolution asked = SelectedResolution(game);
        const std::string name = std::to_string(asked.width) + "x" + std::to_string(asked.height);
        SCOPED_TRACE(name);
        // Both sides have to fit: 1280 x 720 is low enough for 768 but too wide for 1024.
        const bool fits = asked.width <= usable.w && asked.height <= usable.h;
        // Read before APPLY, to tell below whether the window changed size at all.
        const Resolution before = [&] {
            Resolution size;
            SDL_GetWindowSize(app.window, &size.width, &size.height);
            return size;
        }();
        // Lives for one pass of the loop, so the counts below belong to this APPLY alone.
        CapturedLog log;
        OnRow(ApplyRow, Enter);
        SDL_SyncWindow(app.window);

        SDL_Rect window{};
        SDL_GetWindowPosition(app.window, &window.x, &window.y);
        SDL_GetWindowSize(app.window, &window.w, &window.h);
        EXPECT_FALSE(SDL_GetWindowFlags(app.window) & SDL_WINDOW_FULLSCREEN);
        EXPECT_GE(window.x, usable.x);
        EXPECT_GE(window.y, usable.y);
        EXPECT_LE(window.x + window.w, usable.x + usable.w) << "at x " << window.x << ", " << window.w << " wide";
        EXPECT_LE(window.y + window.h, usable.y + usable.h) << "at y " << window.y << ", " << window.h << " tall";
        // Centring is checked where the driver can move windows and the size changed. A 960 x 540
        // window then stands (1024 - 960) / 2 = 32 from the left and (768 - 540) / 2 = 114 from
        // the top of the usable area.
        if (GetParam().dummyDriver && (window.w != before.width || window.h != before.height)) {
            EXPECT_EQ(window.x, usable.x + (usable.w - window.w) / 2) << "centred";
            EXPECT_EQ(window.y, usable.y + (usable.h - window.h) / 2) << "centred";
        }
        // Read again after APPLY: for a size that does not fit, the selection has moved from the
        // one asked for to the fallback.
        const Resolution shown = SelectedResolution(game);
        EXPECT_EQ(shown.width, window.w) << "the page shows the size in use";
        EXPECT_EQ(shown.height, window.h);
        if (fits) {
            EXPECT_EQ(shown.width, asked.width);
            EXPECT_EQ(shown.height, asked.height);
            EXPECT_EQ(log.Count("does not fit"), 0);
        } else {
            EXPECT_EQ(shown.width, 960);
            EXPECT_EQ(shown.height, 540);
            EXPECT_EQ(log.Count("The " + name
                                + " window on the graphics page does not fit the 1024x768 desktop; opening 960x540 "
                                  "instead"),
                      1);
        }
        EXPECT_FALSE(GraphicsEditDiffers(game)) << "APPLY took a snapshot of the size in use";
    }
    // APPLY marks the options as changed, and the frame run here writes them. The file holds the
    // size in use after the last pass, not the larger one asked for, and 0 for fullscreen in all
    // four cases.
    RunFrame(app, ClockOf(clock));
    EXPECT_EQ(StoredFile("Config.ini"), DefaultOptionsFile("960", "540", "widescreen", "0"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, GraphicsApplyOnTheGamesWindow, testing::ValuesIn(ApplyCases),
                         [](const testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

} // namespace
