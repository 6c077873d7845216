/*
 * Checks how a single key press changes the game on the title menu, the pause panel, in play and
 * on the help, credits, game over and options screens. A test sets up a Game by hand or through
 * InRun, sends keys with Press, then reads back the screen state, the selected rows and the queued
 * sounds. No frame runs between presses, so sounds pile up in the queue until a test zeroes its
 * count. Table-driven tests take their cases from the INSTANTIATE_TEST_SUITE_P block below them,
 * while the plain tests cover sequences and leftovers from earlier visits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueuedSounds.h"
#include "app/Game.h"
#include "app/KeyGroups.h"
#include "app/ScreenKeys.h"
#include "game/Run.h"

namespace {

using Sounds = std::vector<SfxId>;

// Both pointer arguments are null for each key sent in these tests, so what is checked follows
// from the game state and the key alone.
void Press(Game& game, uint32_t key)
{
    HandleKeyDown(game, nullptr, nullptr, key);
}

// A game with a run in progress, at the state given, with an empty sound queue.
void InRun(Game& game, ScreenState state)
{
    // Seeded before the run starts, so whatever the start draws from the generator is the same
    // each time.
    game.rng.seed(3);
    StartNewRun(game);
    game.HasRunState = true;
    game.screenState = state;
    // Must come last: QueuedSounds copies just the first sfxQueueCount entries, so a zero count
    // drops any sound left by starting the run and the tests see only what their own keys queued.
    game.sfxQueueCount = 0;
}

// ---- Title menu -------------------------------------------------------------------------------

struct MenuMoveCase {
    // Becomes the test's name suffix, so it must be unique in its table and made of letters and
    // digits.
    const char* name;
    bool hasRun;
    // The row stored before the press. It may lie past the last row shown, which is 4 without a
    // run and 5 with one.
    uint32_t from;
    uint32_t key;
    uint32_t to;
};

// Empty, because TEST_P needs a fixture class to hang its parameter type on; the other
// parameterised suites here do the same.
class MainMenuMove : public testing::TestWithParam<MenuMoveCase> {};

TEST_P(MainMenuMove, WrapsOverTheRowsShown)
{
    const MenuMoveCase c = GetParam();
    Game game;
    game.HasRunState = c.hasRun;
    game.mainMenuSelection = c.from;
    Press(game, c.key);
    EXPECT_EQ(game.mainMenuSelection, c.to);
    // Compares the whole queue, so a second sound or a missing one fails as well as a wrong one.
    EXPECT_EQ(QueuedSounds(game), Sounds{UiMove});
    EXPECT_EQ(game.screenState, ScreenMainMenu);
}

// A run adds CONTINUE GAME at the top and makes six rows out of five, so UP from row 0 lands on 5
// instead of 4. Stale rows are clamped before the move: 5 without a run counts as 4, and UP gives
// 3; 9 also counts as 4, and DOWN wraps to 0.
INSTANTIATE_TEST_SUITE_P(
    Moves, MainMenuMove,
    testing::Values(MenuMoveCase{"DownFromTop", false, 0, SDL_SCANCODE_DOWN, 1},
                    MenuMoveCase{"SDownFromTop", false, 0, SDL_SCANCODE_S, 1},
                    MenuMoveCase{"DownWrapsFromQuit", false, 4, SDL_SCANCODE_DOWN, 0},
                    MenuMoveCase{"UpWrapsToQuit", false, 0, SDL_SCANCODE_UP, 4},
                    MenuMoveCase{"WUpWrapsToQuit", false, 0, SDL_SCANCODE_W, 4},
                    MenuMoveCase{"UpWrapsToQuitWithRun", true, 0, SDL_SCANCODE_UP, 5},
                    MenuMoveCase{"DownWrapsFromQuitWithRun", true, 5, SDL_SCANCODE_DOWN, 0},
                    // A stored row past the end is shown as the last row and moves from there.
                    MenuMoveCase{"UpFromStaleRow", false, 5, SDL_SCANCODE_UP, 3},
                    MenuMoveCase{"DownFromStaleRow", false, 9, SDL_SCANCODE_DOWN, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct MenuConfirmCase {
    const char* name;
    bool hasRun;
    // Counted over the rows shown, so the same number means another entry once a run exists: row 1
    // is OPTIONS without a run and NEW GAME with one.
    uint32_t row;
    ScreenState screen;
    // Goes false only for QUIT, which leaves the screen state on the main menu.
    bool running;
};

class MainMenuConfirm : public testing::TestWithParam<MenuConfirmCase> {};

TEST_P(MainMenuConfirm, ActivatesTheRowShown)
{
    const MenuConfirmCase c = GetParam();
    Game game;
    game.HasRunState = c.hasRun;
    game.mainMenuSelection = c.row;
    // These three start away from the values expected below, so a confirm that forgot to reset one
    // of them would be caught.
    game.pauseMenuSelection = 2;
    game.creditsScroll = 500.0f;
    game.helpReturnState = ScreenPaused;
    Press(game, SDL_SCANCODE_RETURN);
    EXPECT_EQ(game.screenState, c.screen);
    EXPECT_EQ(game.running, c.running);
    // Each destination has its own state to prepare on entry. Quitting stays on the main menu and
    // falls to the default, as it has nothing more to check.
    switch (c.screen) {
    case ScreenPlaying:
        EXPECT_EQ(game.pauseMenuSelection, 0u);
        break;
    case ScreenHelp:
        EXPECT_EQ(game.helpReturnState, ScreenMainMenu);
        break;
    case ScreenCredits:
        EXPECT_EQ(game.creditsScroll, 0.0f);
        break;
    case ScreenOptions:
        EXPECT_EQ(game.optionsReturnState, ScreenMainMenu);
        break;
    default:
        break;
    }
}

// The far stale row, 4000000000, does not fit a signed 32-bit integer and would turn into
// -294967296 there. The clamp therefore has to compare unsigned values to arrive at the last row,
// QUIT.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainMenuConfirm,
    testing::Values(MenuConfirmCase{"NewGame", false, 0, ScreenPlaying, true},
                    MenuConfirmCase{"Options", false, 1, ScreenOptions, true},
                    MenuConfirmCase{"Help", false, 2, ScreenHelp, true},
                    MenuConfirmCase{"Credits", false, 3, ScreenCredits, true},
                    MenuConfirmCase{"Quit", false, 4, ScreenMainMenu, false},
                    MenuConfirmCase{"ContinueGame", true, 0, ScreenPlaying, true},
                    MenuConfirmCase{"NewGameWithRun", true, 1, ScreenPlaying, true},
                    MenuConfirmCase{"QuitWithRun", true, 5, ScreenMainMenu, false},
                    // The run ended while QUIT was highlighted: the row shown is still QUIT.
                    MenuConfirmCase{"StaleRowIsQuit", false, 5, ScreenMainMenu, false},
                    MenuConfirmCase{"FarStaleRowIsQuit", false, 4000000000u, ScreenMainMenu, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenu, EveryConfirmKeyConfirms)
{
    for (uint32_t key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, SDL_SCANCODE_KP_ENTER}) {
        Game game;
        // Row 2 is HELP while there is no run, a target that differs from the starting screen and
        // keeps the confirm sound in the queue.
        game.mainMenuSelection = 2;
        Press(game, key);
        EXPECT_EQ(game.screenState, ScreenHelp) << "key " << key;
        EXPECT_EQ(QueuedSounds(game), Sounds{UiConfirm}) << "key " << key;
    }
}

TEST(MainMenu, ContinueResumesTheRunAsItWas)
{
    Game game;
    InRun(game, ScreenMainMenu);
    // Values a fresh run would not have, so a restart in place of a resume shows up in the checks
    // below.
    game.Score = 1234;
    game.GameTime = 40.0f;
    game.mainMenuSelection = 0;
    Press(game, SDL_SCANCODE_RETURN);
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_EQ(game.Score, 1234);
    EXPECT_EQ(game.GameTime, 40.0f);
}

TEST(MainMenu, NewGameStartsAFreshRunWhoseStartSilencesTheConfirm)
{
    Game game;
    InRun(game, ScreenMainMenu);
    game.Score = 1234;
    // With a run to continue, row 0 is CONTINUE GAME and NEW GAME moves down to row 1.
    game.mainMenuSelection = 1;
    Press(game, SDL_SCANCODE_SPACE);
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_EQ(game.Score, 0);
    EXPECT_EQ(game.AmmoMeter, 100.0f);
    // The confirm sound does not survive the start of the run, so the queue is empty here, unlike
    // after the other confirms tested.
    EXPECT_TRUE(QueuedSounds(game).empty());
}

TEST(MainMenu, OptionsOpenOnThePageListWithEveryEditClosed)
{
    Game game;
    game.mainMenuSelection = 1;
    // Leaves the options as if they had been left in the middle of several edits at once. Opening
    // them has to close each edit, or a later key would go to a capture or an edit the player no
    // longer sees.
    game.optionsPage = PageAudio;
    game.captureActive = true;
    game.captureDevice = CaptureGamepad;
    game.controlsEditActive = true;
    game.graphicsSnapshotValid = true;
    game.audioEditActive = true;
    game.menuPageSelection = 3;
    game.audioPageSelection = 7;
    Press(game, SDL_SCANCODE_RETURN);
    EXPECT_EQ(game.screenState, ScreenOptions);
    EXPECT_EQ(game.optionsPage, PageMenu);
    EXPECT_FALSE(game.captureActive);
    EXPECT_EQ(game.captureDevice, CaptureNone);
    EXPECT_FALSE(game.controlsEditActive);
    EXPECT_FALSE(game.graphicsSnapshotValid);
    EXPECT_FALSE(game.audioEditActive);
    // Page rows are kept from the last visit.
    EXPECT_EQ(game.menuPageSelection, 3u);
    // Only the page and the edit flags are reset; clearing the rows too would break this check.
    EXPECT_EQ(game.audioPageSelection, 7u);
}

TEST(MainMenu, EscapeQuitsEvenWithARunToContinue)
{
    Game game;
    InRun(game, ScreenMainMenu);
    Press(game, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(game.running);
    // Quitting keeps the run flagged, so it can still be offered as CONTINUE GAME later.
    EXPECT_TRUE(game.HasRunState);
    EXPECT_EQ(QueuedSounds(game), Sounds{UiBack});
}

TEST(MainMenu, OtherKeysDoNothing)
{
    // LEFT, RIGHT and A have no meaning on a vertical list, and BACKSPACE does not count as a back
    // key here.
    for (uint32_t key : {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_A, SDL_SCANCODE_Q, SDL_SCANCODE_BACKSPACE}) {
        Game game;
        game.mainMenuSelection = 2;
        Press(game, key);
        EXPECT_EQ(game.mainMenuSelection, 2u) << "key " << key;
        EXPECT_EQ(game.screenState, ScreenMainMenu) << "key " << key;
        EXPECT_TRUE(game.running) << "key " << key;
        EXPECT_TRUE(QueuedSounds(game).empty()) << "key " << key;
    }
}

// ---- Pause panel ------------------------------------------------------------------------------

TEST(PausePanel, MovesWithWrap)
{
    Game game;
    InRun(game, ScreenPaused);
    // The steps share one game, so each starts from the row the last one reached: 0 up to 3, down
    // to 0, S to 1, W to 0. Reordering them changes the expected rows.
    const struct {
        uint32_t key;
        uint32_t to;
    } steps[] = {{SDL_SCANCODE_UP, 3}, {SDL_SCANCODE_DOWN, 0}, {SDL_SCANCODE_S, 1}, {SDL_SCANCODE_W, 0}};
    for (const auto& step : steps) {
        Press(game, step.key);
        EXPECT_EQ(game.pauseMenuSelection, step.to);
    }
    // The extra parentheses are needed, because the preprocessor would otherwise split the braced
    // list at its commas into more macro arguments.
    EXPECT_EQ(QueuedSounds(game), (Sounds{UiMove, UiMove, UiMove, UiMove}));
}

struct PauseConfirmCase {
    const char* name;
    uint32_t row;
    ScreenState screen;
};

class PauseConfirm : public testing::TestWithParam<PauseConfirmCase> {};

TEST_P(PauseConfirm, ActivatesTheEntryAndKeepsTheRun)
{
    const PauseConfirmCase c = GetParam();
    Game game;
    InRun(game, ScreenPaused);
    game.Score = 77;
    // Set away from 0 so the check for the main menu entry proves that leaving the pause panel
    // puts the cursor on the first row.
    game.mainMenuSelection = 4;
    game.pauseMenuSelection = c.row;
    Press(game, SDL_SCANCODE_KP_ENTER);
    EXPECT_EQ(game.screenState, c.screen);
    EXPECT_EQ(QueuedSounds(game), Sounds{UiConfirm});
    EXPECT_EQ(game.Score, 77);
    EXPECT_TRUE(game.HasRunState);
    if (c.screen == ScreenOptions) {
        EXPECT_EQ(game.optionsReturnState, ScreenPaused);
    }
    if (c.screen == ScreenHelp) {
        EXPECT_EQ(game.helpReturnState, ScreenPaused);
    }
    if (c.screen == ScreenMainMenu) {
        EXPECT_EQ(game.mainMenuSelection, 0u);
    }
}

// The panel has four entries, and a row past the end acts as the last one, so row 9 goes to the
// main menu just as row 3 does.
INSTANTIATE_TEST_SUITE_P(Entries, PauseConfirm,
                         testing::Values(PauseConfirmCase{"Resume", 0, ScreenPlaying},
                                         PauseConfirmCase{"Options", 1, ScreenOptions},
                                         PauseConfirmCase{"Help", 2, ScreenHelp},
                                         PauseConfirmCase{"MainMenu", 3, ScreenMainMenu},
                                         PauseConfirmCase{"RowPastTheEnd", 9, ScreenMainMenu}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PausePanel, EscapeResumes)
{
    Game game;
    InRun(game, ScreenPaused);
    // The highlighted entry is HELP, which shows that escape resumes whatever the cursor is on.
    game.pauseMenuSelection = 2;
    Press(game, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_EQ(QueuedSounds(game), Sounds{UiBack});
}

TEST(PausePanel, MainMenuThenContinueGameResumesTheSameRun)
{
    Game game;
    InRun(game, ScreenPaused);
    game.Score = 4321;
    game.pauseMenuSelection = 3;
    // This one press must both keep HasRunState and select row 0; without either, the next RETURN
    // would not continue the run.
    Press(game, SDL_SCANCODE_RETURN);
    ASSERT_EQ(game.screenState, ScreenMainMenu);
    Press(game, SDL_SCANCODE_RETURN); // row 0 is CONTINUE GAME
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_EQ(game.Score, 4321);
}

// ---- Play -------------------------------------------------------------------------------------

TEST(Playing, EscapePausesOnTheFirstEntry)
{
    Game game;
    InRun(game, ScreenPlaying);
    // A leftover from an earlier pause; opening the panel again must start from RESUME.
    game.pauseMenuSelection = 3;
    Press(game, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(game.screenState, ScreenPaused);
    EXPECT_EQ(game.pauseMenuSelection, 0u);
    EXPECT_EQ(QueuedSounds(game), Sounds{UiBack});
}

TEST(Playing, EscapeIsIgnoredWhileDying)
{
    Game game;
    InRun(game, ScreenPlaying);
    // The run flag and the screen still say playing during the death sequence, so this flag alone
    // has to block the pause.
    game.playerDying = true;
    Press(game, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_TRUE(QueuedSounds(game).empty());
}

TEST(Playing, MenuKeysDoNothing)
{
    Game game;
    InRun(game, ScreenPlaying);
    // SPACE is not in the list, because a new Game has heal bound to it.
    for (uint32_t key : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN, SDL_SCANCODE_LEFT}) {
        Press(game, key);
    }
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_TRUE(QueuedSounds(game).empty());
}

// One press of the heal key, with health and kits before and after. A case where the kit count
// stays the same also expects no sound and no explosion.
struct HealCase {
    const char* name;
    int32_t hp;
    int32_t kits;
    bool dying;
    int32_t hpAfter;
    int32_t kitsAfter;
};

class HealKey : public testing::TestWithParam<HealCase> {};

TEST_P(HealKey, UsesOneKitOnlyWhenItHelps)
{
    const HealCase c = GetParam();
    Game game;
    InRun(game, ScreenPlaying);
    game.Player.Hp = c.hp;
    game.Player.MaxHp = 100;
    game.FirstAidKits = c.kits;
    game.playerDying = c.dying;
    // Emptied so that the size check below counts only the effect added by healing.
    game.Explosions.clear();
    Press(game, SDL_SCANCODE_SPACE);
    EXPECT_EQ(game.Player.Hp, c.hpAfter);
    EXPECT_EQ(game.FirstAidKits, c.kitsAfter);
    const bool healed = c.kitsAfter != c.kits;
    EXPECT_EQ(QueuedSounds(game), healed ? Sounds{PlayerHeal} : Sounds{});
    // An ASSERT, not an EXPECT: the test must stop here if the effect is missing, since element 0
    // is read next.
    ASSERT_EQ(game.Explosions.size(), healed ? 1u : 0u);
    if (healed) {
        const Explosion& e = game.Explosions[0];
        EXPECT_EQ(e.X, game.Player.X);
        EXPECT_EQ(e.Y, game.Player.Y);
        EXPECT_FLOAT_EQ(e.Life, 0.35f);
        EXPECT_FLOAT_EQ(e.MaxRadius, 22.0f);
        EXPECT_EQ(e.Color, MakePackedColor(110, 245, 150, 220));
    }
}

// A kit adds 35 up to MaxHp: 40 becomes 75, while 90 would reach 125 and stops at 100. One missing
// point is enough to spend a kit, but full health is not. The count of -1 requires a test for more
// than zero, as a mere non-zero test would heal and go to -2.
INSTANTIATE_TEST_SUITE_P(Cases, HealKey,
                         testing::Values(HealCase{"NinetyToFull", 90, 1, false, 100, 0},
                                         HealCase{"AddsThirtyFive", 40, 3, false, 75, 2},
                                         HealCase{"OneBelowFull", 99, 2, false, 100, 1},
                                         HealCase{"FullHealth", 100, 2, false, 100, 2},
                                         HealCase{"NoKits", 50, 0, false, 50, 0},
                                         HealCase{"NegativeKits", 50, -1, false, 50, -1},
                                         HealCase{"Dying", 0, 2, true, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Playing, HealFollowsTheLiveBinding)
{
    Game game;
    InRun(game, ScreenPlaying);
    game.Player.Hp = 50;
    game.FirstAidKits = 2;
    // Entry 4 is the heal binding. The edit copy gets a different key to prove that play reads the
    // live table: SPACE, the former key, and J both leave the kits at 2, and only H uses one.
    game.keyboardBindings[4] = SDL_SCANCODE_H;
    game.editKeyboardBindings[4] = SDL_SCANCODE_J;
    Press(game, SDL_SCANCODE_SPACE);
    Press(game, SDL_SCANCODE_J);
    EXPECT_EQ(game.FirstAidKits, 2);
    Press(game, SDL_SCANCODE_H);
    EXPECT_EQ(game.FirstAidKits, 1);
}

TEST(Playing, HealBoundToEscapePausesInstead)
{
    Game game;
    InRun(game, ScreenPlaying);
    game.Player.Hp = 50;
    game.FirstAidKits = 2;
    // Escape must be taken as pause before the heal binding is looked at, and one press must not
    // do both. Health is at 50 with kits in hand, so a heal would be seen in the count.
    game.keyboardBindings[4] = SDL_SCANCODE_ESCAPE;
    Press(game, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(game.screenState, ScreenPaused);
    EXPECT_EQ(game.FirstAidKits, 2);
}

TEST(Playing, AnUnboundHealNeverFiresFromCodeZero)
{
    Game game;
    InRun(game, ScreenPlaying);
    game.Player.Hp = 50;
    game.FirstAidKits = 2;
    // Zero is SDL's unknown scancode and stands for no binding. A plain comparison of key and
    // binding would match 0 with 0 and spend a kit, so the unbound case needs its own check.
    game.keyboardBindings[4] = 0;
    Press(game, 0);
    EXPECT_EQ(game.FirstAidKits, 2);
}

// ---- Help, credits, game over, options --------------------------------------------------------

struct LeaveCase {
    const char* name;
    ScreenState screen;
    // Where help was opened from. The credits cases set it to the pause screen to show that
    // credits ignore it and go to the main menu.
    ScreenState helpReturn;
    uint32_t key;
    ScreenState to; // the screen itself when the key does nothing
    bool sound;
};

class LeaveScreen : public testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveScreen, OnlyItsKeysLeave)
{
    const LeaveCase c = GetParam();
    Game game;
    game.screenState = c.screen;
    game.helpReturnState = c.helpReturn;
    // Unlike game over, leaving help or credits must keep the menu cursor where it was.
    game.mainMenuSelection = 3;
    Press(game, c.key);
    EXPECT_EQ(game.screenState, c.to);
    EXPECT_EQ(QueuedSounds(game), c.sound ? Sounds{UiBack} : Sounds{});
    EXPECT_EQ(game.mainMenuSelection, 3u);
}

// SPACE confirms in the menus but does not close help or credits, so the two groups of keys have
// to stay separate.
INSTANTIATE_TEST_SUITE_P(
    Keys, LeaveScreen,
    testing::Values(LeaveCase{"HelpReturnToMenu", ScreenHelp, ScreenMainMenu, SDL_SCANCODE_RETURN, ScreenMainMenu, true},
                    LeaveCase{"HelpEscapeToPause", ScreenHelp, ScreenPaused, SDL_SCANCODE_ESCAPE, ScreenPaused, true},
                    LeaveCase{"HelpKeypadEnter", ScreenHelp, ScreenPaused, SDL_SCANCODE_KP_ENTER, ScreenPaused, true},
                    LeaveCase{"HelpSpaceStays", ScreenHelp, ScreenMainMenu, SDL_SCANCODE_SPACE, ScreenHelp, false},
                    LeaveCase{"HelpDownStays", ScreenHelp, ScreenMainMenu, SDL_SCANCODE_DOWN, ScreenHelp, false},
                    LeaveCase{"CreditsReturn", ScreenCredits, ScreenPaused, SDL_SCANCODE_RETURN, ScreenMainMenu, true},
                    LeaveCase{"CreditsEscape", ScreenCredits, ScreenPaused, SDL_SCANCODE_ESCAPE, ScreenMainMenu, true},
                    LeaveCase{"CreditsKeypadEnter", ScreenCredits, ScreenMainMenu, SDL_SCANCODE_KP_ENTER, ScreenMainMenu,
                              true},
                    LeaveCase{"CreditsSpaceStays", ScreenCredits, ScreenMainMenu, SDL_SCANCODE_SPACE, ScreenCredits, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Confirm and back keys lead to the same place and differ only in the sound queued.
TEST(GameOver, ConfirmOrBackReturnToTheFirstMenuRow)
{
    const struct {
        uint32_t key;
        SfxId sound;
    } cases[] = {{SDL_SCANCODE_RETURN, UiConfirm},
                 {SDL_SCANCODE_SPACE, UiConfirm},
                 {SDL_SCANCODE_KP_ENTER, UiConfirm},
                 {SDL_SCANCODE_ESCAPE, UiBack}};
    for (const auto& c : cases) {
        // A new game for each key, since the first press already leaves the game over screen.
        Game game;
        game.screenState = ScreenGameOver;
        game.mainMenuSelection = 4;
        Press(game, c.key);
        EXPECT_EQ(game.screenState, ScreenMainMenu) << "key " << c.key;
        EXPECT_EQ(game.mainMenuSelection, 0u) << "key " << c.key;
        EXPECT_EQ(QueuedSounds(game), Sounds{c.sound}) << "key " << c.key;
    }
    Game game;
    game.screenState = ScreenGameOver;
    Press(game, SDL_SCANCODE_UP);
    EXPECT_EQ(game.screenState, ScreenGameOver);
    EXPECT_TRUE(QueuedSounds(game).empty());
}

TEST(Options, EscapeOnThePageListReturnsWhereTheyWereOpened)
{
    Game game;
    InRun(game, ScreenPaused);
    game.pauseMenuSelection = 1;
    Press(game, SDL_SCANCODE_RETURN);
    ASSERT_EQ(game.screenState, ScreenOptions);
    // Drops the confirm sound from opening the options, so the last check sees only the sound of
    // leaving them.
    game.sfxQueueCount = 0;
    Press(game, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(game.screenState, ScreenPaused);
    EXPECT_EQ(QueuedSounds(game), Sounds{UiBack});
}

TEST(ScreenKeys, AStateBeyondGameOverIgnoresKeys)
{
    Game game;
    // A value outside the named screens must fall through the key handling with no effect: escape
    // does not quit and return confirms nothing.
    game.screenState = static_cast<ScreenState>(7);
    Press(game, SDL_SCANCODE_ESCAPE);
    Press(game, SDL_SCANCODE_RETURN);
    EXPECT_TRUE(game.running);
    EXPECT_EQ(game.screenState, static_cast<ScreenState>(7));
    EXPECT_TRUE(QueuedSounds(game).empty());
}

} // namespace
