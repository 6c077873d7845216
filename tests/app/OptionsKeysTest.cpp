// The options pages' keys: cursors, edit copies, apply, revert, defaults, back and the binding capture.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QueuedSounds.h"
#include "VirtualControllers.h"
#include "app/BindingEdit.h"
#include "app/Game.h"
#include "app/KeyGroups.h"
#include "app/OptionEdits.h"
#include "app/ScreenKeys.h"
#include "game/Run.h"
#include "persist/Localization.h"
#include "support/Headless.h"

namespace {

using Sounds = std::vector<SfxId>;

// Keyboard presses in these tests enter through this call, so a press runs the same handler that
// plays sounds, moves cursors and changes pages. Both middle arguments are null, so the key paths
// tested here must work without them.
void Press(Game& game, uint32_t key)
{
    HandleKeyDown(game, nullptr, nullptr, key);
}

// Each key is handled completely before the next, so the queued sounds and the state changes build
// up in list order.
void PressAll(Game& game, std::initializer_list<uint32_t> keys)
{
    for (const uint32_t key : keys) {
        Press(game, key);
    }
}

// Options opened from the title menu, on the page list's row, with an empty sound queue.
void OpenOptions(Game& game)
{
    // The screen is set directly, but the step into the options goes through the key handler, so
    // the return state is recorded as in play.
    game.screenState = ScreenMainMenu;
    game.mainMenuSelection = 1; // OPTIONS without a run
    Press(game, KeyReturn);
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    ASSERT_EQ(game.screenState, ScreenOptions);
    ASSERT_EQ(game.optionsPage, PageMenu);
    // Drops the sound of the opening key, so tests that compare the whole queue see only their own
    // presses.
    game.sfxQueueCount = 0;
}

// Opens a setting page from the page list; the page list's cursor ends on it.
void OpenPage(Game& game, OptionsPage page)
{
    // The page list has no row for itself, so a page's row is its enum value less one: PageAudio
    // is opened from row 2. The page list must be showing, or Return would act on whichever page
    // is open.
    game.menuPageSelection = uint32_t(page) - 1;
    Press(game, KeyReturn);
    ASSERT_EQ(game.optionsPage, page);
    game.sfxQueueCount = 0;
}

// Moves a page's cursor to the row and confirms.
void ConfirmRow(Game& game, uint32_t& selection, uint32_t row)
{
    // The cursor is written directly and queues no move sound. The reference must be the cursor of
    // the page that is showing, because Return reads that page's own field.
    selection = row;
    Press(game, KeyReturn);
}

// Compares the first BindingSlotCount entries, so both pointers must reach at least that many.
bool SameKeyboard(const uint32_t* a, const uint32_t* b)
{
    return std::equal(a, a + BindingSlotCount, b);
}

// A separate function because controller buttons are signed, with -1 for an unbound slot, while
// keyboard scancodes are unsigned with 0 for unbound.
bool SameButtons(const int32_t* a, const int32_t* b)
{
    return std::equal(a, a + BindingSlotCount, b);
}

// ---- Cursor rows ------------------------------------------------------------------------------

struct CursorCase {
    const char* name;
    OptionsPage page;
    // Counts BACK too, so the last valid cursor value is rows - 1.
    uint32_t rows;
};

// GoogleTest finds this overload by argument type and prints the case name in failures; without it
// the struct would be shown as raw bytes.
void PrintTo(const CursorCase& c, std::ostream* out) { *out << c.name; }

class PageCursor : public testing::TestWithParam<CursorCase> {};

// Returns a reference to the field itself, so the test can plant a bad row as well as read the
// cursor. The default branch takes page values past the last one as audio, matching the
// OptionsPage(7) case.
uint32_t& SelectionOf(Game& game, OptionsPage page)
{
    switch (page) {
    case PageMenu:
        return game.menuPageSelection;
    case PageControls:
        return game.controlsPageSelection;
    case PageGraphics:
        return game.graphicsPageSelection;
    default:
        return game.audioPageSelection;
    }
}

TEST_P(PageCursor, WrapsOverItsRowsWithTheMoveSound)
{
    const CursorCase c = GetParam();
    Game game;
    game.screenState = ScreenOptions;
    game.optionsPage = c.page;
    uint32_t& row = SelectionOf(game, c.page);
    // A fresh cursor is on row 0, so one step up must land on the last row, for example 9 on the
    // controls page.
    Press(game, KeyUp);
    EXPECT_EQ(row, c.rows - 1);
    // S and W have to act exactly as Down and Up, so the two kinds of key are mixed here.
    Press(game, SDL_SCANCODE_S);
    EXPECT_EQ(row, 0u);
    Press(game, SDL_SCANCODE_W);
    Press(game, KeyDown);
    EXPECT_EQ(row, 0u);
    row = 0xFFFFFFFFu; // a stored row past the end still moves without wrapping the arithmetic
    Press(game, KeyDown);
    // The sum is done in 64 bits: 4294967296 % 10 is 6 and % 9 is 4. In 32 bits it would overflow
    // to 0 and give row 0 for every page.
    EXPECT_EQ(row, uint32_t((0xFFFFFFFFull + 1) % c.rows));
    // One sound for each of the five presses, including the two that wrap and the one from the
    // out-of-range row.
    EXPECT_EQ(QueuedSounds(game), Sounds(5, UiMove));
}

// The last argument turns each case name into the test's name, so the names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pages, PageCursor,
                         testing::Values(CursorCase{"Menu", PageMenu, 4}, CursorCase{"Controls", PageControls, 10},
                                         CursorCase{"Graphics", PageGraphics, 9}, CursorCase{"Audio", PageAudio, 10},
                                         CursorCase{"PastTheLastPageIsAudio", OptionsPage(7), 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cursors are fields of Game that closing a page or leaving the options does not reset. The
// test leaves by BACK and by Escape, then walks in again with Return alone.
TEST(OptionsPages, RowsAreWhereTheyWereLeftOnTheNextVisit)
{
    Game game;
    OpenOptions(game);
    OpenPage(game, PageAudio);
    ConfirmRow(game, game.audioPageSelection, 9); // BACK
    ASSERT_EQ(game.optionsPage, PageMenu);
    Press(game, KeyEscape);
    ASSERT_EQ(game.screenState, ScreenMainMenu);

    Press(game, KeyReturn); // OPTIONS again: the title menu's row was kept too
    ASSERT_EQ(game.screenState, ScreenOptions);
    // Row 2 is the audio page, where OpenPage put the cursor.
    EXPECT_EQ(game.menuPageSelection, 2u);
    Press(game, KeyReturn);
    EXPECT_EQ(game.optionsPage, PageAudio);
    EXPECT_EQ(game.audioPageSelection, 9u);
}

// ---- Page list --------------------------------------------------------------------------------

TEST(OptionsPages, PageListOpensEachPageWithItsCopy)
{
    Game game;
    OpenOptions(game);
    OpenPage(game, PageControls);
    EXPECT_TRUE(game.controlsEditActive);
    Press(game, KeyEscape);
    OpenPage(game, PageAudio);
    EXPECT_TRUE(game.audioEditActive);
    Press(game, KeyEscape);
    OpenPage(game, PageGraphics);
    Press(game, KeyEscape);
    EXPECT_EQ(game.optionsPage, PageMenu);
    EXPECT_FALSE(game.controlsEditActive);
    EXPECT_FALSE(game.audioEditActive);
    // Leaving a page must drop its copy, whichever of the three it was, or the next visit would
    // show stale edits.
    EXPECT_FALSE(game.graphicsSnapshotValid);

    game.sfxQueueCount = 0;
    PressAll(game, {KeyLeft, KeyRight, SDL_SCANCODE_F});
    // The cursor is still on the graphics row. Left and Right sound but move nothing on this page,
    // and F does neither.
    EXPECT_EQ(game.menuPageSelection, 1u);
    EXPECT_EQ(QueuedSounds(game), (Sounds{UiMove, UiMove}));
    ConfirmRow(game, game.menuPageSelection, 3); // BACK
    EXPECT_EQ(game.screenState, ScreenMainMenu);
}

// The copy is made when a key reaches a setting page that has none, not only when the page list
// opens it. Writing optionsPage directly therefore still gives an edit copy filled from the live
// settings.
TEST(OptionsPages, ASettingPageTakesItsCopyAtItsFirstKey)
{
    Game game;
    game.screenState = ScreenOptions;
    game.optionsPage = PageControls;
    game.keyboardBindings[2] = SDL_SCANCODE_F;
    Press(game, SDL_SCANCODE_F); // no action, but the copy is made
    EXPECT_TRUE(game.controlsEditActive);
    EXPECT_EQ(game.editKeyboardBindings[2], uint32_t(SDL_SCANCODE_F));

    game.optionsPage = PageAudio;
    // The copy takes the language trimmed and in lower case, so " DE" arrives as "de".
    game.audioSettings.Language = " DE";
    Press(game, SDL_SCANCODE_F);
    EXPECT_TRUE(game.audioEditActive);
    EXPECT_EQ(game.audioEdit.Language, "de");
}

TEST(OptionsPages, FromThePausePanelAndBackWithTheRunKept)
{
    Game game;
    game.rng.seed(3);
    StartNewRun(game);
    game.HasRunState = true;
    game.Score = 1234;
    game.Player.Hp = 40;
    // The bullet, like the score and the hit points, is a witness: a restarted run would lose it.
    game.Bullets.push_back(PlayerBullet{});
    game.screenState = ScreenPaused;
    game.pauseMenuSelection = 1;
    Press(game, KeyReturn);
    ASSERT_EQ(game.screenState, ScreenOptions);
    EXPECT_EQ(game.optionsReturnState, ScreenPaused);

    OpenPage(game, PageAudio);
    // Left changes a volume in the copy, the first Escape leaves the audio page and the second
    // leaves the options for the screen they were opened from.
    PressAll(game, {KeyLeft, KeyEscape, KeyEscape});
    EXPECT_EQ(game.screenState, ScreenPaused);
    EXPECT_EQ(game.Score, 1234);
    EXPECT_EQ(game.Player.Hp, 40);
    EXPECT_EQ(game.Bullets.size(), 1u);

    game.pauseMenuSelection = 3; // MAIN MENU keeps the run for CONTINUE GAME
    Press(game, KeyReturn);
    ASSERT_EQ(game.screenState, ScreenMainMenu);
    EXPECT_TRUE(game.HasRunState);
    // With a run held, confirming on the title menu resumes it, so the score must still be there.
    Press(game, KeyReturn);
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_EQ(game.Score, 1234);
}

// ---- Binding capture --------------------------------------------------------------------------

struct CaptureKeyCase {
    const char* name;
    CaptureDevice device;
    uint32_t key;
    bool stillRunning;
    // Wide enough for both table types: an unsigned scancode and a signed button that may be -1.
    int64_t stored; // the captured slot's entry afterwards
    Sounds sounds;
};

void PrintTo(const CaptureKeyCase& c, std::ostream* out) { *out << c.name; }

class CaptureKeys : public testing::TestWithParam<CaptureKeyCase> {};

// Slot 2 is captured: keyboard FIRE (224), gamepad and joystick HEAL (3 and 2).
TEST_P(CaptureKeys, EndOrKeepTheCaptureAsTheKeyWants)
{
    const CaptureKeyCase c = GetParam();
    Game game;
    game.screenState = ScreenOptions;
    game.optionsPage = PageControls;
    // The edit copy must exist before the capture runs; without it the captured key would go to
    // the live table, as WithoutAnEditCopyTheLiveTableIsWritten shows.
    BeginControlsEdit(game);
    game.captureActive = true;
    game.captureDevice = c.device;
    // All three action fields name the same slot, so the capture device alone decides which table
    // is written.
    game.captureKeyboardAction = 2;
    game.captureGamepadAction = 2;
    game.captureJoystickAction = 2;
    // Row 0 is the device row, so slot 2 sits on row 3. A key that leaked through to the page
    // would move this cursor.
    game.controlsPageSelection = 3;

    Press(game, c.key);
    EXPECT_EQ(game.captureActive, c.stillRunning);
    // Ending a capture must also reset the device, not just the active flag.
    EXPECT_EQ(game.captureDevice, c.stillRunning ? c.device : CaptureNone);
    EXPECT_EQ(QueuedSounds(game), c.sounds);
    EXPECT_EQ(game.controlsPageSelection, 3u) << "the key goes to the capture only";
    EXPECT_EQ(game.optionsPage, PageControls);
    switch (c.device) {
    case CaptureKeyboard:
        EXPECT_EQ(int64_t(game.editKeyboardBindings[2]), c.stored);
        break;
    case CaptureGamepad:
        EXPECT_EQ(game.editGamepadBindings[2], c.stored);
        break;
    default:
        EXPECT_EQ(game.editJoystickBindings[2], c.stored);
        break;
    }
    // The capture writes the edit copy only.
    EXPECT_TRUE(SameKeyboard(game.keyboardBindings, DefaultKeyboardBindings));
    // Checked for every case, because the key may touch the edit tables but not the live ones
    // until APPLY.
    EXPECT_TRUE(SameButtons(game.gamepadBindings, DefaultGamepadBindings));
    EXPECT_TRUE(SameButtons(game.joystickBindings, DefaultJoystickBindings));
}

// Escape, Delete and Backspace keep their meaning during a keyboard capture and so cannot be bound
// by it, while Return and W are bound and still make their usual sound. For a controller capture
// only those three end the wait. Unbound is 0 in the keyboard table but -1 for controllers, where
// 0 is a real button.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptureKeys,
    testing::Values(
        CaptureKeyCase{"KeyboardEscapeCancels", CaptureKeyboard, KeyEscape, false, 224, {UiBack}},
        CaptureKeyCase{"KeyboardDeleteUnbinds", CaptureKeyboard, SDL_SCANCODE_DELETE, false, 0, {UiConfirm}},
        CaptureKeyCase{"KeyboardBackspaceUnbinds", CaptureKeyboard, SDL_SCANCODE_BACKSPACE, false, 0, {UiConfirm}},
        CaptureKeyCase{"KeyboardReturnIsBound", CaptureKeyboard, KeyReturn, false, 40, {UiConfirm}},
        CaptureKeyCase{"KeyboardWIsBound", CaptureKeyboard, SDL_SCANCODE_W, false, 26, {UiMove}},
        CaptureKeyCase{"KeyboardPlainKeyIsBoundSilently", CaptureKeyboard, SDL_SCANCODE_F, false, 9, {}},
        CaptureKeyCase{"GamepadEscapeCancels", CaptureGamepad, KeyEscape, false, 3, {UiBack}},
        CaptureKeyCase{"GamepadDeleteUnbinds", CaptureGamepad, SDL_SCANCODE_DELETE, false, -1, {UiConfirm}},
        CaptureKeyCase{"GamepadUpKeepsWaiting", CaptureGamepad, KeyUp, true, 3, {UiMove}},
        CaptureKeyCase{"GamepadReturnKeepsWaiting", CaptureGamepad, KeyReturn, true, 3, {UiConfirm}},
        CaptureKeyCase{"GamepadLetterKeepsWaiting", CaptureGamepad, SDL_SCANCODE_F, true, 3, {}},
        CaptureKeyCase{"JoystickBackspaceUnbinds", CaptureJoystick, SDL_SCANCODE_BACKSPACE, false, -1, {UiConfirm}},
        CaptureKeyCase{"JoystickEscapeCancels", CaptureJoystick, KeyEscape, false, 2, {UiBack}},
        CaptureKeyCase{"JoystickLeftKeepsWaiting", CaptureJoystick, SDL_SCANCODE_A, true, 2, {UiMove}}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the capture is switched on by hand with no edit copy. The key lands in the live table and
// the edit table keeps its default.
TEST(OptionsCapture, WithoutAnEditCopyTheLiveTableIsWritten)
{
    Game game;
    game.screenState = ScreenOptions;
    game.optionsPage = PageControls;
    game.captureActive = true;
    game.captureDevice = CaptureKeyboard;
    game.captureKeyboardAction = 0;
    Press(game, SDL_SCANCODE_J);
    EXPECT_EQ(game.keyboardBindings[0], uint32_t(SDL_SCANCODE_J));
    EXPECT_EQ(game.editKeyboardBindings[0], DefaultKeyboardBindings[0]);
}

struct StartCaptureCase {
    const char* name;
    // The number held in editControlsDevice: 0 is the keyboard, 1 the gamepad, and the value 9 is
    // tested to be treated like 2.
    uint32_t device;
    CaptureDevice capture;
};

void PrintTo(const StartCaptureCase& c, std::ostream* out) { *out << c.name; }

class StartCapture : public testing::TestWithParam<StartCaptureCase> {};

TEST_P(StartCapture, ConfirmOnAnActionRowWaitsForTheShownDevice)
{
    const StartCaptureCase c = GetParam();
    // A new Game for every slot, since a capture left running would swallow the next slot's keys.
    for (uint32_t slot = 0; slot < uint32_t(BindingSlotCount); ++slot) {
        Game game;
        OpenOptions(game);
        OpenPage(game, PageControls);
        game.editControlsDevice = c.device;
        // Action rows follow the device row, so slot 0 is on row 1 and the last slot on row 5,
        // just before DEFAULT SETTINGS.
        ConfirmRow(game, game.controlsPageSelection, slot + 1);
        EXPECT_TRUE(game.captureActive);
        EXPECT_EQ(game.captureDevice, c.capture);
        // Each device keeps its captured action in its own field, so the one to read depends on
        // the expected capture.
        const uint32_t action = c.capture == CaptureKeyboard  ? game.captureKeyboardAction
                                : c.capture == CaptureGamepad ? game.captureGamepadAction
                                                              : game.captureJoystickAction;
        EXPECT_EQ(action, slot);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, StartCapture,
                         testing::Values(StartCaptureCase{"Keyboard", 0, CaptureKeyboard},
                                         StartCaptureCase{"Gamepad", 1, CaptureGamepad},
                                         StartCaptureCase{"Joystick", 2, CaptureJoystick},
                                         StartCaptureCase{"UnknownDeviceIsTheJoystick", 9, CaptureJoystick}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rebinding through real virtual devices: the capture starts from the page, the button arrives as
// a controller event, and APPLY makes it live.
class ControllerRebind : public testing::Test {
protected:
    // Runs before the members are destroyed, so the device handles are closed while the SDL
    // session still exists.
    void TearDown() override
    {
        CloseGamepad(devices);
        CloseJoystick(devices);
    }
    // The leading :: picks the helper at global scope; a plain Tap would find only this member,
    // which takes different arguments.
    void Tap(VirtualController& device, int button) { ::Tap(device, game, devices, button); }

    // Declared first so that it is built before the other members and destroyed after them.
    SdlSession sdl;
    Game game;
    InputDevices devices;
};

TEST_F(ControllerRebind, GamepadButtonIsCapturedAndApplied)
{
    VirtualController pad(VirtualController::Gamepad);
    // Pumping delivers the event for the new device, and only then is devices.gamepad filled.
    PumpInto(game, devices);
    ASSERT_NE(devices.gamepad, nullptr);
    OpenOptions(game);
    Tap(pad, SDL_GAMEPAD_BUTTON_SOUTH); // CONTROLS
    ASSERT_EQ(game.optionsPage, PageControls);
    Tap(pad, SDL_GAMEPAD_BUTTON_DPAD_RIGHT); // device: gamepad
    ASSERT_EQ(game.editControlsDevice, uint32_t(ControlsDeviceKind::Gamepad));
    Tap(pad, SDL_GAMEPAD_BUTTON_DPAD_DOWN); // FIRE
    // The button that starts the capture must not be taken as the new binding: the capture is
    // still waiting after the tap.
    Tap(pad, SDL_GAMEPAD_BUTTON_SOUTH);
    ASSERT_TRUE(game.captureActive);
    ASSERT_EQ(game.captureDevice, CaptureGamepad);
    Press(game, KeyUp); // keyboard keys leave a controller capture running
    EXPECT_TRUE(game.captureActive);
    Tap(pad, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER);
    EXPECT_FALSE(game.captureActive);
    EXPECT_EQ(game.editGamepadBindings[0], int32_t(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER));
    // Slot 0 has changed in the copy only; the live table follows at APPLY below.
    EXPECT_EQ(game.gamepadBindings[0], DefaultGamepadBindings[0]);

    game.controlsPageSelection = 7; // APPLY
    Tap(pad, SDL_GAMEPAD_BUTTON_SOUTH);
    EXPECT_EQ(game.gamepadBindings[0], int32_t(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER));
    // APPLY takes over the chosen device together with the tables.
    EXPECT_EQ(game.ControlsDevice, uint32_t(ControlsDeviceKind::Gamepad));
    EXPECT_TRUE(game.optionsDirty);
}

TEST_F(ControllerRebind, JoystickButtonIsCapturedIntoTheEditCopy)
{
    VirtualController stick(VirtualController::PlainJoystick);
    PumpInto(game, devices);
    ASSERT_NE(devices.joystick, nullptr);
    OpenOptions(game);
    Tap(stick, 0); // CONTROLS
    ASSERT_EQ(game.optionsPage, PageControls);
    // One step left from device 0 wraps round to 2, so the joystick is reached without passing the
    // gamepad.
    stick.SetHat(0, SDL_HAT_LEFT); // device: keyboard -> joystick
    PumpInto(game, devices);
    // The hat is released and pumped so that it is not still held while the buttons are tapped.
    stick.SetHat(0, SDL_HAT_CENTERED);
    PumpInto(game, devices);
    ASSERT_EQ(game.editControlsDevice, uint32_t(ControlsDeviceKind::Joystick));
    // Row 5 is slot 4, one below the row number because of the device row.
    game.controlsPageSelection = 5; // BACK action
    Tap(stick, 0);
    ASSERT_EQ(game.captureDevice, CaptureJoystick);
    Tap(stick, 6);
    EXPECT_FALSE(game.captureActive);
    EXPECT_EQ(game.editJoystickBindings[4], 6);
    EXPECT_EQ(game.joystickBindings[4], DefaultJoystickBindings[4]);
}

// ---- Controls page ----------------------------------------------------------------------------

TEST(ControlsPage, DeviceRowCyclesBothWays)
{
    Game game;
    OpenOptions(game);
    OpenPage(game, PageControls);
    const uint32_t keyboard = 0, gamepad = 1, joystick = 2;
    // Left wraps from 0 to 2; the two steps right then go 2 to 0 to 1.
    Press(game, KeyLeft);
    EXPECT_EQ(game.editControlsDevice, joystick);
    Press(game, KeyRight);
    Press(game, KeyRight);
    EXPECT_EQ(game.editControlsDevice, gamepad);
    game.controlsPageSelection = 3;
    PressAll(game, {KeyLeft, KeyRight});
    EXPECT_EQ(game.editControlsDevice, gamepad) << "left and right act on the device row only";
    // Confirming on the device row starts no capture, unlike the action rows under it.
    ConfirmRow(game, game.controlsPageSelection, 0);
    EXPECT_FALSE(game.captureActive);
    EXPECT_EQ(game.ControlsDevice, keyboard) << "the live device waits for APPLY";
}

TEST(ControlsPage, DefaultsWriteTheEditCopyAndApplyMakesThemLive)
{
    Game game;
    // One entry in each table and the device are moved off their defaults, so the reset and the
    // later APPLY both have something to change.
    game.keyboardBindings[2] = SDL_SCANCODE_F;
    game.gamepadBindings[1] = 9;
    game.joystickBindings[4] = 7;
    game.ControlsDevice = 2;
    OpenOptions(game);
    OpenPage(game, PageControls);
    ConfirmRow(game, game.controlsPageSelection, 6); // DEFAULT SETTINGS
    EXPECT_TRUE(SameKeyboard(game.editKeyboardBindings, DefaultKeyboardBindings));
    EXPECT_TRUE(SameButtons(game.editGamepadBindings, DefaultGamepadBindings));
    EXPECT_TRUE(SameButtons(game.editJoystickBindings, DefaultJoystickBindings));
    EXPECT_EQ(game.editControlsDevice, 0u);
    EXPECT_EQ(game.keyboardBindings[2], uint32_t(SDL_SCANCODE_F));
    // Writing defaults into the copy marks nothing for saving; only an APPLY that changes the live
    // values does.
    EXPECT_FALSE(game.optionsDirty);

    ConfirmRow(game, game.controlsPageSelection, 7); // APPLY
    EXPECT_TRUE(SameKeyboard(game.keyboardBindings, DefaultKeyboardBindings));
    EXPECT_TRUE(SameButtons(game.gamepadBindings, DefaultGamepadBindings));
    EXPECT_TRUE(SameButtons(game.joystickBindings, DefaultJoystickBindings));
    EXPECT_EQ(game.ControlsDevice, 0u);
    EXPECT_TRUE(game.optionsDirty);
    // APPLY leaves the page open with its copy, so editing can go on.
    EXPECT_TRUE(game.controlsEditActive);
}

TEST(ControlsPage, ApplyWithoutAChangeLeavesTheOptionsClean)
{
    Game game;
    OpenOptions(game);
    OpenPage(game, PageControls);
    ConfirmRow(game, game.controlsPageSelection, 7);
    EXPECT_FALSE(game.optionsDirty);
    // The confirm sound is played even when there is nothing to apply.
    EXPECT_EQ(QueuedSounds(game), Sounds{UiConfirm});
}

TEST(ControlsPage, RevertAndBackDropTheEdits)
{
    Game game;
    OpenOptions(game);
    OpenPage(game, PageControls);
    game.editKeyboardBindings[0] = SDL_SCANCODE_J;
    ConfirmRow(game, game.controlsPageSelection, 8); // REVERT
    EXPECT_EQ(game.editKeyboardBindings[0], DefaultKeyboardBindings[0]);

    // Both ways out must drop the edits. Each turn ends by opening the page again, which checks
    // the fresh copy and puts the next turn back on the page.
    for (const bool backRow : {true, false}) {
        game.editKeyboardBindings[0] = SDL_SCANCODE_J;
        game.editControlsDevice = 1;
        if (backRow) {
            ConfirmRow(game, game.controlsPageSelection, 9);
        } else {
            Press(game, KeyEscape);
        }
        EXPECT_EQ(game.optionsPage, PageMenu);
        EXPECT_FALSE(game.controlsEditActive);
        EXPECT_TRUE(SameKeyboard(game.keyboardBindings, DefaultKeyboardBindings));
        EXPECT_EQ(game.ControlsDevice, 0u);
        EXPECT_FALSE(game.optionsDirty);
        OpenPage(game, PageControls);
        EXPECT_EQ(game.editKeyboardBindings[0], DefaultKeyboardBindings[0]) << "the next visit starts afresh";
    }
}

// ---- Audio page -------------------------------------------------------------------------------

TEST(AudioPage, VolumesStepByFiveWithinTheirRangeAndSwitchesToggle)
{
    Game game;
    OpenOptions(game);
    OpenPage(game, PageAudio);
    game.audioEdit.MasterVolume = 97;
    // 97 + 5 is held at 100, and the second press stays there.
    PressAll(game, {KeyRight, KeyRight});
    EXPECT_EQ(game.audioEdit.MasterVolume, 100);
    game.audioPageSelection = 1;
    game.audioEdit.MusicVolume = 3;
    // 3 - 5 stops at 0 instead of going negative.
    Press(game, KeyLeft);
    EXPECT_EQ(game.audioEdit.MusicVolume, 0);
    game.audioPageSelection = 2;
    // The default 75 less two steps of 5.
    PressAll(game, {KeyLeft, KeyLeft});
    EXPECT_EQ(game.audioEdit.SfxVolume, 65);

    game.audioPageSelection = 3;
    // On a switch row either direction and Return all flip the value; Left does not mean off nor
    // Right on.
    Press(game, KeyLeft);
    EXPECT_FALSE(game.audioEdit.MusicEnabled);
    Press(game, KeyReturn);
    EXPECT_TRUE(game.audioEdit.MusicEnabled);
    game.audioPageSelection = 4;
    Press(game, KeyRight);
    EXPECT_FALSE(game.audioEdit.SfxEnabled);
    Press(game, KeyReturn);
    EXPECT_TRUE(game.audioEdit.SfxEnabled);

    game.audioPageSelection = 0;
    Press(game, KeyReturn); // nothing on a volume row
    EXPECT_EQ(game.audioEdit.MasterVolume, 100);
    EXPECT_EQ(game.audioSettings.SfxVolume, 75) << "the live settings wait for APPLY";
}

TEST(AudioPage, DefaultsKeepTheLanguage)
{
    Game game;
    OpenOptions(game);
    OpenPage(game, PageAudio);
    // Every field differs from its default, so one that DEFAULT SETTINGS missed would show. Only
    // the language is meant to stay.
    game.audioEdit = AudioSettings{5, 10, 15, false, false, "de"};
    ConfirmRow(game, game.audioPageSelection, 6);
    EXPECT_EQ(game.audioEdit.MasterVolume, 100);
    EXPECT_EQ(game.audioEdit.MusicVolume, 50);
    EXPECT_EQ(game.audioEdit.SfxVolume, 75);
    EXPECT_TRUE(game.audioEdit.MusicEnabled);
    EXPECT_TRUE(game.audioEdit.SfxEnabled);
    EXPECT_EQ(game.audioEdit.Language, "de");
}

TEST(AudioPage, ApplyOnlyWhenSomethingChanged)
{
    Game game;
    OpenOptions(game);
    OpenPage(game, PageAudio);
    ConfirmRow(game, game.audioPageSelection, 7);
    EXPECT_FALSE(game.optionsDirty);

    // A volume alone leaves the catalog as it is: no language load.
    LocalizationState.texts["Test.Marker"] = "kept";
    game.audioPageSelection = 0;
    // One step down from 100 gives 95, the only difference from the live settings.
    Press(game, KeyLeft);
    ConfirmRow(game, game.audioPageSelection, 7);
    EXPECT_EQ(game.audioSettings.MasterVolume, 95);
    EXPECT_TRUE(game.optionsDirty);
    EXPECT_TRUE(game.audioEditActive);
    // If the catalog had been rebuilt, the lookup would insert an empty string here and the
    // comparison would fail.
    EXPECT_EQ(LocalizationState.texts["Test.Marker"], "kept");
    LocalizationState.texts.clear();
}

TEST(AudioPage, ApplyStoresTheLanguageNormalised)
{
    Game game;
    OpenOptions(game);
    OpenPage(game, PageAudio);
    game.audioEdit.Language = " DE";
    ConfirmRow(game, game.audioPageSelection, 7);
    EXPECT_EQ(game.audioSettings.Language, "de");
    EXPECT_EQ(game.audioEdit.Language, "de");
    EXPECT_TRUE(game.optionsDirty);
    // LocalizationState is global, so it is put back for the tests that follow.
    LocalizationState = LocalizationRecord{};
}

TEST(AudioPage, ApplyingOnlyTheLanguageLoadsItsCatalogAtOnce)
{
    Game game;
    // Fills the language list that the cursor key steps through; the step right from "en" then
    // gives "de".
    InitLocalization(game);
    OpenOptions(game);
    OpenPage(game, PageAudio);
    game.audioPageSelection = 5;
    Press(game, KeyRight);
    ASSERT_EQ(game.audioEdit.Language, "de");
    LocalizationState.texts["Test.Marker"] = "from the old catalog";
    ConfirmRow(game, game.audioPageSelection, 7);
    EXPECT_EQ(game.audioSettings.Language, "de");
    EXPECT_EQ(LocalizationState.currentLanguage, "de");
    // Uses count because operator[] would create the missing entry.
    EXPECT_EQ(LocalizationState.texts.count("Test.Marker"), 0u) << "the catalog was rebuilt";
    EXPECT_EQ(game.audioSettings.MasterVolume, 100);
    EXPECT_TRUE(game.optionsDirty);
    LocalizationState = LocalizationRecord{};
}

TEST(AudioPage, RevertAndBackDropTheEdits)
{
    Game game;
    OpenOptions(game);
    OpenPage(game, PageAudio);
    game.audioEdit.MasterVolume = 20;
    ConfirmRow(game, game.audioPageSelection, 8);
    EXPECT_EQ(game.audioEdit.MasterVolume, 100);

    // The language is edited along with a volume, so leaving must drop both without loading a
    // catalog for the abandoned choice.
    for (const bool backRow : {true, false}) {
        game.audioEdit.SfxVolume = 5;
        game.audioEdit.Language = "de";
        if (backRow) {
            ConfirmRow(game, game.audioPageSelection, 9);
        } else {
            Press(game, KeyEscape);
        }
        EXPECT_EQ(game.optionsPage, PageMenu);
        EXPECT_FALSE(game.audioEditActive);
        EXPECT_EQ(game.audioSettings.SfxVolume, 75);
        EXPECT_EQ(game.audioSettings.Language, "en");
        EXPECT_FALSE(game.optionsDirty);
        OpenPage(game, PageAudio);
        EXPECT_EQ(game.audioEdit.SfxVolume, 75);
    }
}

struct CycleCase {
    const char* name;
    std::vector<std::string> codes;
    // Where the step starts from when the current language is not in the list.
    std::string defaultCode;
    std::string language;
    int step;
    std::string result;
};

void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }

class LanguageCycle : public testing::TestWithParam<CycleCase> {};

TEST_P(LanguageCycle, MovesThroughTheListInOrder)
{
    const CycleCase c = GetParam();
    // The list is written straight into the global state, so no language files are needed, and it
    // is restored at the end.
    LocalizationState.languages.clear();
    for (const std::string& code : c.codes) {
        LocalizationState.languages.push_back({code, code, "Localization/" + code + ".ini"});
    }
    LocalizationState.Default = c.defaultCode;
    std::string language = c.language;
    // Changes the string in place, so the result is read from the same variable.
    CycleLanguage(language, c.step);
    EXPECT_EQ(language, c.result);
    LocalizationState.languages.clear();
    LocalizationState.Default = "en";
}

// An unlisted "it" starts from the default "de" and steps to "fr"; if the default is unlisted as
// well, it starts from the first entry. With one language or none there is nowhere to go and the
// text stays untouched, not even normalised: "EN" remains "EN".
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageCycle,
    testing::Values(CycleCase{"Next", {"en", "de", "fr"}, "en", "en", 1, "de"},
                    CycleCase{"NextWraps", {"en", "de", "fr"}, "en", "fr", 1, "en"},
                    CycleCase{"PreviousWraps", {"en", "de", "fr"}, "en", "en", -1, "fr"},
                    CycleCase{"NormalisedFirst", {"en", "de", "fr"}, "en", " DE", 1, "fr"},
                    CycleCase{"UnlistedStartsAtTheDefault", {"en", "de", "fr"}, "de", "it", 1, "fr"},
                    CycleCase{"UnlistedWithoutDefaultStartsAtTheFirst", {"en", "de"}, "xx", "it", 1, "de"},
                    CycleCase{"OnlyLanguageLeavesTheTextAsItIs", {"en"}, "en", "EN", 1, "EN"},
                    CycleCase{"EmptyListChangesNothing", {}, "en", "de", 1, "de"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
