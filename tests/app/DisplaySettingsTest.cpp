// Display-mode lists over tables of modes, the graphics page's steps, the apply over an offscreen
// window, and where the apply leaves a window on a driver that can move it.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/DisplaySettings.h"
#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "game/Road.h"
#include "support/Headless.h"

namespace {

// Writes each size as "1280x720 " in list order, so one string comparison checks both contents and
// sorting. The trailing space is part of the text, which is why the expected strings end in one;
// an empty list gives an empty text.
std::string Sizes(const std::vector<Resolution>& list)
{
    std::string text;
    for (const Resolution& r : list) {
        text += std::to_string(r.width) + "x" + std::to_string(r.height) + " ";
    }
    return text;
}

// Works like Sizes with the rate after an @, as in "1920x1080@60 ". The order is kept, so the
// expected strings also fix the order in which modes are listed.
std::string Modes(const std::vector<VideoMode>& list)
{
    std::string text;
    for (const VideoMode& m : list) {
        text += std::to_string(m.width) + "x" + std::to_string(m.height) + "@" + std::to_string(m.refreshRate) + " ";
    }
    return text;
}

// Selects (w, h) as the only offered size, as a loaded file or the desktop leaves it.
void Select(Game& game, int32_t w, int32_t h)
{
    // The list and the index are replaced together: with a single entry, 0 is the one index that
    // stays in range.
    game.resolutions.assign(1, Resolution{w, h});
    game.resolutionIndex = 0;
}

// One row of the table test: the inputs are the aspect mode, the size selected before the rebuild
// and the display's modes; the rest is what the rebuild must leave in the game.
struct ListCase {
    const char* name;
    uint32_t aspectMode;
    Resolution previous;
    std::vector<SDL_DisplayMode> modes;
    const char* videoModes;
    const char* resolutions; // empty: the built-in table of the aspect mode
    // Where the selection must stand in the rebuilt list, or in the built-in table when that is
    // expected.
    int32_t index;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.name;
}

class DisplayLists : public testing::TestWithParam<ListCase> {};

// The previous size is selected before the rebuild because the rebuild replaces the list and has
// to find that size again in the new one.
TEST_P(DisplayLists, AreBuiltFromTheDisplaysModes)
{
    const ListCase& c = GetParam();
    Game game;
    game.AspectMode = c.aspectMode;
    Select(game, c.previous.width, c.previous.height);
    RebuildDisplayModesFrom(game, c.modes);

    EXPECT_EQ(Modes(game.videoModes), c.videoModes);
    // Tests the first character, not the pointer: an empty text asks for the whole built-in table,
    // compared through Sizes so that its order counts too.
    if (*c.resolutions) {
        EXPECT_EQ(Sizes(game.resolutions), c.resolutions);
    } else {
        const std::span<const Resolution> table = BuiltInResolutions(c.aspectMode);
        EXPECT_EQ(Sizes(game.resolutions), Sizes(std::vector<Resolution>(table.begin(), table.end())));
    }
    EXPECT_EQ(game.resolutionIndex, c.index);
}

// In the first case five modes shrink to three, kept in the order first seen, while the sizes are
// sorted: 1280x720 is 0 and 1920x1080 is 1, so the previous 1920x1080 gives index 1. In the
// second, 60000/1001 is about 59.94 and rounds to 60, merging with the plain 60; 74.6 becomes 75,
// and a ratio with denominator 0 falls back to the plain rate of 30. Sizes the aspect mode does
// not allow stay among the video modes and are left out of the resolutions.
INSTANTIATE_TEST_SUITE_P(
    Tables, DisplayLists,
    testing::Values(
        ListCase{"DuplicatesAreDroppedAndSizesSorted", Widescreen, {1920, 1080},
                 {Mode(1920, 1080), Mode(1920, 1080), Mode(1280, 720), Mode(1920, 1080, 144.0f), Mode(1280, 720)},
                 "1920x1080@60 1280x720@60 1920x1080@144 ", "1280x720 1920x1080 ", 1},
        ListCase{"FractionalRatesRoundAndPreferTheExactRatio", Widescreen, {1920, 1080},
                 {Mode(1920, 1080, 59.94f, 60000, 1001), Mode(1920, 1080, 60.0f), Mode(1920, 1080, 74.6f),
                  Mode(1920, 1080, 0.0f), Mode(1920, 1080, 30.0f, 30, 0)},
                 "1920x1080@60 1920x1080@75 1920x1080@0 1920x1080@30 ", "1920x1080 ", 0},
        ListCase{"EmptyAndNegativeSizesAreSkipped", Widescreen, {1280, 720},
                 {Mode(0, 720), Mode(1280, -1), Mode(1280, 720)}, "1280x720@60 ", "1280x720 ", 0},
        ListCase{"OnlyAllowedSizesAreOffered", Widescreen, {1280, 720},
                 {Mode(1280, 1024), Mode(1024, 768), Mode(2560, 1080), Mode(1280, 720)},
                 "1280x1024@60 1024x768@60 2560x1080@60 1280x720@60 ", "1280x720 2560x1080 ", 0},
        ListCase{"TwoClassicSizesFallBackToTheLast", Classic4x3, {960, 720},
                 {Mode(1024, 768), Mode(1920, 1080), Mode(800, 600)},
                 "1024x768@60 1920x1080@60 800x600@60 ", "800x600 1024x768 ", 1},
        ListCase{"NoAllowedWidescreenSizeOffersTheTableAt1280x720", Widescreen, {1000, 750}, {Mode(1280, 1024)},
                 "1280x1024@60 ", "", 3},
        ListCase{"NoAllowedClassicSizeOffersTheTableAt960x720", Classic4x3, {1000, 750}, {Mode(1920, 1080)},
                 "1920x1080@60 ", "", 2},
        ListCase{"NoDisplayKeepsAPreviousSizeOfTheTable", Widescreen, {1920, 1200}, {}, "", "", 10}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// The selected size is 1280x720, so the 240 of 1920x1080 must not appear. The list starts with 0,
// which is AUTO; the mode with rate 0 adds no second one, and 59.94 rounds into the existing 60.
// That leaves 0, 60 and 144, and the chosen 144 survives.
TEST(RefreshRates, ListTheSelectedSizesRatesInFullscreenOnly)
{
    Game game;
    game.RefreshRate = 144;
    RebuildDisplayModesFrom(game, std::vector{Mode(1280, 720, 144.0f), Mode(1920, 1080, 240.0f), Mode(1280, 720, 60.0f),
                                              Mode(1280, 720, 0.0f), Mode(1280, 720, 59.94f, 60000, 1001)});
    EXPECT_EQ(game.refreshRates, (std::vector<int32_t>{0, 60, 144}));
    EXPECT_EQ(game.RefreshRate, 144);

    game.RefreshRate = 120; // not offered
    RebuildRefreshRates(game);
    EXPECT_EQ(game.RefreshRate, 0);

    // 60 was on offer in fullscreen, so its fall to 0 here comes from the windowed state alone.
    game.RefreshRate = 60;
    game.Fullscreen = false;
    RebuildRefreshRates(game);
    EXPECT_EQ(game.refreshRates, (std::vector<int32_t>{0}));
    EXPECT_EQ(game.RefreshRate, 0);
}

// The canvas width follows from a height of 720: 1920x1080 gives 1280, 1024x768 gives 960 and
// 2560x1600 gives 720 * 1.6 = 1152. A 5:4 desktop such as 1280x1024 would come to 900, but is
// expected to get Widescreen with the 1280 canvas.
TEST(DesktopResolution, PicksTheAspectModeAndTheOnlySize)
{
    struct Case {
        int32_t w, h;
        uint32_t aspectMode;
        int32_t logicalWidth;
    };
    for (const Case& c : {Case{1920, 1080, Widescreen, 1280}, Case{1024, 768, Classic4x3, 960},
                          Case{2560, 1600, Widescreen, 1152}, Case{1280, 1024, Widescreen, 1280}}) {
        Game game;
        UseDesktopResolution(game, c.w, c.h);
        EXPECT_EQ(game.AspectMode, c.aspectMode) << c.w << "x" << c.h;
        EXPECT_EQ(Sizes(game.resolutions), std::to_string(c.w) + "x" + std::to_string(c.h) + " ");
        EXPECT_EQ(LogicalWidth, c.logicalWidth) << c.w << "x" << c.h;
    }
    // LogicalWidth is global and outlives the test; left at another width it would change the
    // results of later tests in the same process.
    LogicalWidth = 1280;

    // A desktop size of 0x0 must not become a selectable entry. The list stays empty, and
    // SelectedResolution then answers 1280x720 instead of indexing into it.
    Game unread;
    UseDesktopResolution(unread, 0, 0);
    EXPECT_EQ(unread.AspectMode, Widescreen);
    EXPECT_TRUE(unread.resolutions.empty());
    EXPECT_EQ(SelectedResolution(unread).width, 1280);
    EXPECT_EQ(SelectedResolution(unread).height, 720);
}

// The graphics page's steps, over a fixed display; the window is only asked for its modes.
class GraphicsPage : public testing::Test {
protected:
    // The steps below count on exactly these two sizes, with 1280x720 selected first, so a
    // different list stops the test here.
    void SetUp() override
    {
        RebuildDisplayModesFrom(game, modes);
        ASSERT_EQ(Sizes(game.resolutions), "1280x720 1920x1080 ");
    }
    // Selects a row and moves it one step, as the page would. Row 0 is the resolution, 1 the
    // aspect mode, 2 the refresh rate, 3 fullscreen and 4 vsync.
    void Step(uint32_t row, int step)
    {
        game.graphicsPageSelection = row;
        ChangeGraphicsOption(game, nullptr, step);
    }

    std::vector<SDL_DisplayMode> modes{Mode(1920, 1080, 60.0f), Mode(1920, 1080, 144.0f), Mode(1280, 720, 60.0f),
                                       Mode(1280, 720, 120.0f)};
    Game game;
};

// From AUTO the steps go back to 120, back to 60, then forward through 120 to AUTO again. The
// unlisted 75 is taken to stand at position 0, so one step forward gives 60. With the list emptied
// there is nothing to step through, and the rate must end as AUTO.
TEST_F(GraphicsPage, RefreshRateWrapsBetweenAutoAndTheHighest)
{
    EXPECT_EQ(game.refreshRates, (std::vector<int32_t>{0, 60, 120}));
    Step(2, -1);
    EXPECT_EQ(game.RefreshRate, 120);
    Step(2, -1);
    EXPECT_EQ(game.RefreshRate, 60);
    Step(2, +1);
    Step(2, +1);
    EXPECT_EQ(game.RefreshRate, 0);
    game.RefreshRate = 75; // not listed: counts as AUTO's place
    Step(2, +1);
    EXPECT_EQ(game.RefreshRate, 60);
    game.refreshRates.clear();
    Step(2, +1);
    EXPECT_EQ(game.RefreshRate, 0);
}

// Stepping back from index 0 lands on the last size, and the rates must be rebuilt with it:
// 1920x1080 offers 144 where 1280x720 offers 120.
TEST_F(GraphicsPage, ResolutionWrapsAndOffersThatSizesRates)
{
    Step(0, -1);
    EXPECT_EQ(SelectedResolution(game).width, 1920);
    EXPECT_EQ(game.refreshRates, (std::vector<int32_t>{0, 60, 144}));
    Step(0, +1);
    EXPECT_EQ(SelectedResolution(game).width, 1280);

    game.resolutions.clear(); // the built-in table stands in
    // An index far past the end must be brought into range before it is used; a step forward from
    // there ends at 0.
    game.resolutionIndex = 99;
    Step(0, +1);
    EXPECT_EQ(game.resolutionIndex, 0);
}

// Either direction toggles fullscreen. Going windowed drops the 120 for AUTO, and it is not
// remembered: returning to fullscreen leaves AUTO selected.
TEST_F(GraphicsPage, WindowedSetsAutoAndBackToFullscreenKeepsIt)
{
    game.RefreshRate = 120;
    RebuildRefreshRates(game);
    ASSERT_EQ(game.RefreshRate, 120);
    Step(3, +1);
    EXPECT_FALSE(game.Fullscreen);
    EXPECT_EQ(game.RefreshRate, 0);
    Step(3, -1);
    EXPECT_TRUE(game.Fullscreen);
    EXPECT_EQ(game.RefreshRate, 0);
}

TEST_F(GraphicsPage, AspectModeTogglesEitherWayAndVsyncFlips)
{
    SdlSession sdl(SDL_INIT_VIDEO);
    ASSERT_TRUE(sdl.ok());
    Step(1, +1);
    EXPECT_EQ(game.AspectMode, Classic4x3);
    // The size selected for one aspect mode may not be allowed in the other, so the toggle has to
    // leave a selection that fits the new mode.
    EXPECT_TRUE(IsResolutionAllowed(Classic4x3, SelectedResolution(game).width, SelectedResolution(game).height));
    Step(1, -1);
    EXPECT_EQ(game.AspectMode, Widescreen);
    Step(4, +1);
    EXPECT_FALSE(game.VSync);
    // Row 5 holds none of these options: a step on it must change neither vsync nor the aspect
    // mode.
    Step(5, +1);
    EXPECT_FALSE(game.VSync);
    EXPECT_EQ(game.AspectMode, Widescreen);
}

TEST(GraphicsSnapshot, DiffersOnlyFromATakenSnapshotAndRevertPutsItBack)
{
    SdlSession sdl(SDL_INIT_VIDEO);
    ASSERT_TRUE(sdl.ok());
    Game game;
    // Vsync starts on, so switching it off before the snapshot lets the later checks tell a return
    // to the snapshot from a return to the defaults.
    game.VSync = false;
    RevertGraphicsEdit(game, nullptr); // no snapshot: nothing happens
    EXPECT_FALSE(game.VSync);
    EXPECT_FALSE(GraphicsEditDiffers(game));

    BeginGraphicsEdit(game, nullptr);
    const Resolution taken = SelectedResolution(game);
    EXPECT_TRUE(game.graphicsSnapshotValid);
    EXPECT_FALSE(GraphicsEditDiffers(game));

    struct Edit {
        uint32_t row;
        int step;
    };
    // Each row is edited and reverted in turn against the same snapshot, so a revert must restore
    // everything and still leave the snapshot valid for the next row.
    for (const Edit edit : {Edit{0, +1}, Edit{1, +1}, Edit{3, +1}, Edit{4, +1}}) {
        game.graphicsPageSelection = edit.row;
        ChangeGraphicsOption(game, nullptr, edit.step);
        EXPECT_TRUE(GraphicsEditDiffers(game)) << "row " << edit.row;
        RevertGraphicsEdit(game, nullptr);
        EXPECT_FALSE(GraphicsEditDiffers(game)) << "row " << edit.row;
        EXPECT_EQ(SelectedResolution(game).width, taken.width);
        EXPECT_EQ(SelectedResolution(game).height, taken.height);
    }
    EXPECT_FALSE(game.VSync);
    EXPECT_TRUE(game.graphicsSnapshotValid);

    // The refresh rate is set directly instead of through its row, to show that it takes part in
    // the comparison as well.
    game.RefreshRate = 50;
    EXPECT_TRUE(GraphicsEditDiffers(game));
}

// The apply over a real offscreen window and software renderer.
// A window with a software renderer on the video driver the test runs, released after the test.
class WindowTest : public testing::Test {
protected:
    // A failed ASSERT returns from this helper only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE. The pointers go straight into the members, so TearDown still
    // releases the window when creating the renderer fails.
    void OpenWindow(int w, int h)
    {
        window = SDL_CreateWindow("apply", w, h, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, "software");
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    // The renderer goes before the window it draws to. TearDown runs before the fixture's members
    // are destroyed, so the SdlSession of a derived fixture is still alive here. Either pointer
    // may be null after a failed setup.
    void TearDown() override
    {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        LogicalWidth = 1280;
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Game game;
};

class ApplyDisplay : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        ASSERT_NO_FATAL_FAILURE(OpenWindow(1280, 720));
        RebuildDisplayModes(game, window);
    }
    // SDL may carry out size and fullscreen changes asynchronously; the sync waits for them, so
    // that the checks do not read the old state.
    void Apply()
    {
        ApplyDisplaySettings(game, window, renderer);
        SDL_SyncWindow(window);
    }
    bool WindowIsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }
    Resolution WindowSize() const
    {
        Resolution size;
        SDL_GetWindowSize(window, &size.width, &size.height);
        return size;
    }

    SdlSession sdl{SDL_INIT_VIDEO};
};

TEST_F(ApplyDisplay, AWindowTakesTheSelectedSizeVsyncAndCanvas)
{
    game.Fullscreen = false;
    game.AspectMode = Classic4x3;
    Select(game, 960, 720);
    game.VSync = false;
    Apply();
    EXPECT_FALSE(WindowIsFullscreen());
    EXPECT_EQ(WindowSize().width, 960);
    EXPECT_EQ(WindowSize().height, 720);
    EXPECT_EQ(LogicalWidth, 960);
    int w = 0, h = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    ASSERT_TRUE(SDL_GetRenderLogicalPresentation(renderer, &w, &h, &mode));
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(mode, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    // With vsyncActive false the frame loop paces itself with its own delay, so the flag must
    // report what the renderer does, not just what the player chose.
    EXPECT_FALSE(game.vsyncActive);
    EXPECT_TRUE(game.resetFrameTimer);

    game.VSync = true;
    Apply();
    int vsync = 0;
    ASSERT_TRUE(SDL_GetRenderVSync(renderer, &vsync));
    EXPECT_EQ(vsync, 1);
    EXPECT_TRUE(game.vsyncActive);
}

// In SDL 3 a null fullscreen mode means borderless fullscreen at the desktop's own mode. The
// window therefore takes the desktop's width, whatever size is selected; that size counts again
// once fullscreen is left.
TEST_F(ApplyDisplay, FullscreenIsBorderlessDesktopAndLeavingItRestoresTheSize)
{
    game.Fullscreen = true;
    Apply();
    EXPECT_TRUE(WindowIsFullscreen());
    EXPECT_EQ(SDL_GetWindowFullscreenMode(window), nullptr);
    const SDL_DisplayMode* desktop = SDL_GetDesktopDisplayMode(SDL_GetDisplayForWindow(window));
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(WindowSize().width, desktop->w);

    game.Fullscreen = false;
    game.AspectMode = Widescreen;
    Select(game, 800, 450);
    Apply();
    EXPECT_FALSE(WindowIsFullscreen());
    EXPECT_EQ(WindowSize().width, 800);
    EXPECT_EQ(WindowSize().height, 450);

}

TEST_F(ApplyDisplay, ARendererThatRefusesVsyncLeavesTheFrameCapOn)
{
    game.Fullscreen = false;
    game.VSync = true;
    // Set beforehand so that the check below proves the apply cleared it. The null renderer stands
    // for one on which vsync cannot be switched on.
    game.vsyncActive = true;
    ApplyDisplaySettings(game, window, nullptr);
    EXPECT_FALSE(game.vsyncActive);
    EXPECT_TRUE(game.resetFrameTimer);
}

// Classic4x3 would narrow the canvas to 960, so a width still at 1280 shows that the apply
// returned before touching the canvas.
TEST_F(ApplyDisplay, WithoutAWindowNothingHappens)
{
    game.AspectMode = Classic4x3;
    ApplyDisplaySettings(game, nullptr, renderer);
    EXPECT_EQ(LogicalWidth, 1280);
    EXPECT_FALSE(game.resetFrameTimer);
}

// The canvas loses 320 units, half of them on each side, so free objects move left by 160: 700
// becomes 540, 500 becomes 340 and 640 becomes 480. The player and the enemy are checked against
// the centres of their lanes, asked for again after the change.
TEST_F(ApplyDisplay, ANarrowerCanvasMovesARunWithTheCentredRoad)
{
    game.Fullscreen = false;
    Select(game, 1280, 720);
    Apply();
    ASSERT_EQ(LogicalWidth, 1280);
    game.PlayerLane = 2;
    game.Player.X = LaneCenterX(2);
    game.Enemies.push_back(Enemy{});
    game.Enemies.back().Lane = 7;
    game.Enemies.back().X = LaneCenterX(7);
    game.Bullets.push_back(PlayerBullet{});
    game.Bullets.back().X = 700.0f;
    game.EnemyBullets.push_back(EnemyBullet{});
    game.EnemyBullets.back().X = 500.0f;
    game.Explosions.push_back(Explosion{});
    game.Explosions.back().X = 640.0f;

    game.AspectMode = Classic4x3;
    Select(game, 960, 720);
    Apply();
    ASSERT_EQ(LogicalWidth, 960);
    EXPECT_FLOAT_EQ(game.Bullets[0].X, 540.0f);
    EXPECT_FLOAT_EQ(game.EnemyBullets[0].X, 340.0f);
    EXPECT_FLOAT_EQ(game.Explosions[0].X, 480.0f);
    EXPECT_FLOAT_EQ(game.Player.X, LaneCenterX(2));
    EXPECT_FLOAT_EQ(game.Enemies[0].X, LaneCenterX(7));

    // A shift applied again here would take the bullet from 540 to 380.
    Apply(); // same width: nothing moves
    EXPECT_FLOAT_EQ(game.Bullets[0].X, 540.0f);
}

// Checks the decision alone, without a window. Leaving fullscreen centres even at an unchanged
// size, being fullscreen afterwards never does, and between two windowed states a difference in
// width or height is enough.
TEST(WindowCentring, OnLeavingFullscreenOrChangingSizeOnly)
{
    struct Case {
        bool wasFullscreen;
        bool fullscreen;
        Resolution current;
        Resolution wanted;
        bool centred;
    };
    const Case cases[] = {
        {false, false, {800, 450}, {1280, 960}, true},  // grows
        {false, false, {1280, 720}, {640, 360}, true},  // shrinks
        {false, false, {1280, 720}, {1280, 800}, true}, // only taller
        {false, false, {960, 720}, {960, 720}, false},  // same size, another option applied
        {true, false, {1024, 768}, {1024, 768}, true},  // leaves fullscreen at the desktop's size
        {true, false, {1024, 768}, {800, 600}, true},
        {false, true, {800, 450}, {1280, 720}, false}, // goes fullscreen
        {true, true, {1024, 768}, {1280, 720}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowNeedsCentring(c.wasFullscreen, c.fullscreen, c.current, c.wanted), c.centred)
            << c.wasFullscreen << c.fullscreen << " " << c.current.width << "x" << c.current.height << " -> "
            << c.wanted.width << "x" << c.wanted.height;
    }
}

// One apply on a driver that reports window positions: how the window starts, what is applied, and
// whether it must end centred or where it was put.
struct PlacementCase {
    const char* name;
    bool startFullscreen;
    Resolution start;
    uint32_t aspectMode;
    Resolution applied;
    bool centred;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

const PlacementCase PlacementCases[] = {
    // 1280 x 960 is taller than the 1024 x 768 display: centred, it overhangs every edge alike.
    {"GrowsPastTheDisplay", false, {800, 450}, Classic4x3, {1280, 960}, true},
    {"Shrinks", false, {1280, 720}, Widescreen, {640, 360}, true},
    {"KeepsItsSize", false, {800, 450}, Widescreen, {800, 450}, false},
    {"LeavesFullscreen", true, {800, 450}, Widescreen, {960, 540}, true},
};

// WindowTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WindowPlacement : public WindowTest, public testing::WithParamInterface<PlacementCase> {
protected:
    // Declared before the session because members are constructed in order, and the video driver
    // has to be chosen before SDL starts.
    DummyVideo dummy;
    SdlSession sdl{SDL_INIT_VIDEO};
};

TEST_P(WindowPlacement, AfterApplyTheWindowIsCentredOrStaysPut)
{
    const PlacementCase& c = GetParam();
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    ASSERT_NO_FATAL_FAILURE(OpenWindow(c.start.width, c.start.height));
    // Deliberately off centre: an 800x450 window centred on a 1024x768 area would stand at (112,
    // 159), so staying at (10, 20) cannot be mistaken for centring.
    ASSERT_TRUE(SDL_SetWindowPosition(window, 10, 20));
    if (c.startFullscreen) {
        ASSERT_TRUE(SDL_SetWindowFullscreen(window, true));
    }
    // Position and fullscreen must have taken effect before the apply, which depends on the
    // window's current state.
    SDL_SyncWindow(window);

    game.Fullscreen = false;
    game.VSync = !game.VSync; // something is applied even where the size stays
    game.AspectMode = c.aspectMode;
    Select(game, c.applied.width, c.applied.height);
    ApplyDisplaySettings(game, window, renderer);
    SDL_SyncWindow(window);

    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(w, c.applied.width);
    EXPECT_EQ(h, c.applied.height);
    SDL_Rect area{};
    ASSERT_TRUE(SDL_GetDisplayUsableBounds(SDL_GetDisplayForWindow(window), &area));
    if (c.centred) {
        // The offset may be negative: a 1280x960 window on a 1024x768 area at the origin belongs
        // at (-128, -96).
        EXPECT_EQ(x, area.x + (area.w - w) / 2);
        EXPECT_EQ(y, area.y + (area.h - h) / 2);
    } else {
        EXPECT_EQ(x, 10);
        EXPECT_EQ(y, 20);
    }
}

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, WindowPlacement, testing::ValuesIn(PlacementCases),
                         [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

} // namespace
