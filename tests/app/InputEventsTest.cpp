/*
 * Checks the path from a key, button, stick or hat to its effect on the game. The first part calls
 * the translation functions directly with chosen binding tables and screens. The second part sends
 * events through the handler, either built by hand or raised by virtual controllers, and reads the
 * result from the menu selection, the screen, the bindings and the queued sounds. What a virtual
 * controller does reaches the game only once the SDL queue is pumped, so each plug, unplug or
 * movement is followed by a pump before the checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "QueuedSounds.h"
#include "VirtualControllers.h"
#include "app/ControllerDevices.h"
#include "app/ControllerKeys.h"
#include "app/KeyGroups.h"
#include "app/StickLatch.h"
#include "game/Run.h"
#include "support/Headless.h"

namespace {

using Sounds = std::vector<SfxId>;

// ---- Translation tables -----------------------------------------------------------------------

struct ButtonCase {
    const char* name;
    // Chooses both the binding table that is filled and the function that translates the button,
    // so the two cannot get out of step.
    bool joystick;
    ControllerBindings bindings; // Fire, Bomb, Heal, Confirm, Back
    ScreenState screen;
    int32_t button;
    // The scancode the press turns into; 0 means that the press gives no key at all.
    uint32_t key;
};

class ButtonTranslation : public testing::TestWithParam<ButtonCase> {};

// Each case starts from a fresh Game and overwrites all slots of one table. The keyboard bindings
// stay at their defaults, which matters for heal, because its result is read from them.
TEST_P(ButtonTranslation, GivesTheKeyOfTheFirstMatch)
{
    const ButtonCase& c = GetParam();
    Game game;
    game.screenState = c.screen;
    auto& table = c.joystick ? game.joystickBindings : game.gamepadBindings;
    std::copy(c.bindings, c.bindings + BindingSlotCount, table);
    const uint32_t key = c.joystick ? JoystickButtonKey(game, c.button) : GamepadButtonKey(game, c.button);
    EXPECT_EQ(key, c.key);
}

constexpr ScreenState Menu = ScreenMainMenu;
constexpr ScreenState Play = ScreenPlaying;
// A fresh Game holds Space in keyboardBindings[4], the heal slot, so this is the key that a heal
// button is expected to give during play.
constexpr uint32_t Space = SDL_SCANCODE_SPACE;

// The rows fix the order of the matches. The d-pad comes before any binding: with all slots at 11,
// the value of d-pad up, the result is still Up. Heal counts only during play and there beats
// Confirm; in menus the same button confirms or goes back. A button shared by Back and Fire or
// Bomb gives nothing, while Confirm shared with Fire still gives Return. A slot of -1 matches no
// button.
INSTANTIATE_TEST_SUITE_P(
    Gamepad, ButtonTranslation,
    testing::Values(ButtonCase{"DpadUp", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_DPAD_UP, KeyUp},
                    ButtonCase{"DpadDown", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_DPAD_DOWN, KeyDown},
                    ButtonCase{"DpadLeft", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_DPAD_LEFT, KeyLeft},
                    ButtonCase{"DpadRight", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_DPAD_RIGHT, KeyRight},
                    ButtonCase{"SouthConfirms", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_SOUTH, KeyReturn},
                    ButtonCase{"SouthConfirmsInPlayToo", false, {0, 2, 3, 0, 1}, Play, SDL_GAMEPAD_BUTTON_SOUTH,
                               KeyReturn},
                    ButtonCase{"StartConfirms", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_START, KeyReturn},
                    ButtonCase{"EastGoesBack", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_EAST, KeyEscape},
                    ButtonCase{"BackButtonGoesBack", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_BACK, KeyEscape},
                    ButtonCase{"HealNothingInMenus", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_NORTH, 0},
                    ButtonCase{"HealIsTheHealKeyInPlay", false, {0, 2, 3, 0, 1}, Play, SDL_GAMEPAD_BUTTON_NORTH, Space},
                    ButtonCase{"BombNothing", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_WEST, 0},
                    ButtonCase{"UnboundButtonNothing", false, {0, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER,
                               0},
                    ButtonCase{"BackSharedWithFire", false, {1, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_EAST, 0},
                    ButtonCase{"BackSharedWithBomb", false, {0, 1, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_EAST, 0},
                    ButtonCase{"BackButtonIsFire", false, {4, 2, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_BACK, 0},
                    ButtonCase{"BackButtonIsBomb", false, {0, 4, 3, 0, 1}, Menu, SDL_GAMEPAD_BUTTON_BACK, 0},
                    ButtonCase{"HealSharedWithConfirmConfirmsInMenus", false, {0, 2, 0, 0, 1}, Menu,
                               SDL_GAMEPAD_BUTTON_SOUTH, KeyReturn},
                    ButtonCase{"HealSharedWithConfirmHealsInPlay", false, {0, 2, 0, 0, 1}, Play,
                               SDL_GAMEPAD_BUTTON_SOUTH, Space},
                    ButtonCase{"HealSharedWithBackGoesBackInMenus", false, {0, 2, 1, 0, 1}, Menu,
                               SDL_GAMEPAD_BUTTON_EAST, KeyEscape},
                    ButtonCase{"DpadBeforeBindings", false, {11, 11, 11, 11, 11}, Menu, SDL_GAMEPAD_BUTTON_DPAD_UP,
                               KeyUp},
                    ButtonCase{"UnboundConfirm", false, {0, 2, 3, -1, 1}, Menu, SDL_GAMEPAD_BUTTON_SOUTH, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The same rules for plain button numbers, with Confirm on 0 and Back on 3. Here Back gives Escape
// during play too, unless Fire or Bomb has the same button.
INSTANTIATE_TEST_SUITE_P(
    Joystick, ButtonTranslation,
    testing::Values(ButtonCase{"ConfirmButton", true, {0, 1, 2, 0, 3}, Menu, 0, KeyReturn},
                    ButtonCase{"BackButton", true, {0, 1, 2, 0, 3}, Menu, 3, KeyEscape},
                    ButtonCase{"BackPausesInPlay", true, {0, 1, 2, 0, 3}, Play, 3, KeyEscape},
                    ButtonCase{"HealNothingInMenus", true, {0, 1, 2, 0, 3}, Menu, 2, 0},
                    ButtonCase{"HealIsTheHealKeyInPlay", true, {0, 1, 2, 0, 3}, Play, 2, Space},
                    ButtonCase{"BombNothing", true, {0, 1, 2, 0, 3}, Menu, 1, 0},
                    ButtonCase{"OtherButtonNothing", true, {0, 1, 2, 0, 3}, Menu, 7, 0},
                    ButtonCase{"HealSharedWithConfirmConfirmsInMenus", true, {0, 1, 0, 0, 3}, Menu, 0, KeyReturn},
                    ButtonCase{"HealSharedWithConfirmHealsInPlay", true, {0, 1, 0, 0, 3}, Play, 0, Space},
                    ButtonCase{"HealSharedWithBackGoesBackInMenus", true, {0, 1, 3, 0, 3}, Menu, 3, KeyEscape},
                    ButtonCase{"BackSharedWithFire", true, {3, 1, 2, 0, 3}, Play, 3, 0},
                    ButtonCase{"BackSharedWithBomb", true, {0, 3, 2, 0, 3}, Menu, 3, 0},
                    // The joystick has no d-pad and no start button.
                    ButtonCase{"NoStart", true, {0, 1, 2, 0, 3}, Menu, SDL_GAMEPAD_BUTTON_START, 0},
                    ButtonCase{"NoDpad", true, {0, 1, 2, 0, 3}, Menu, SDL_GAMEPAD_BUTTON_DPAD_UP, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A controller's heal button has no key of its own: it sends whatever key the keyboard uses for
// heal. With that slot at 0 there is nothing to send, although buttons 3 and 2 are still bound to
// heal.
TEST(ButtonTranslationHeal, ClearedKeyboardHealMakesControllerHealsDoNothing)
{
    Game game;
    game.screenState = ScreenPlaying;
    game.keyboardBindings[4] = 0;
    EXPECT_EQ(GamepadButtonKey(game, SDL_GAMEPAD_BUTTON_NORTH), 0u);
    EXPECT_EQ(JoystickButtonKey(game, 2), 0u);
}

// A diagonal hat value has two direction bits set, yet one event may give only one key. Left with
// up gives Up, and right with down gives Down.
TEST(HatKey, VerticalWinsOnDiagonals)
{
    EXPECT_EQ(HatKey(SDL_HAT_CENTERED), 0u);
    EXPECT_EQ(HatKey(SDL_HAT_UP), KeyUp);
    EXPECT_EQ(HatKey(SDL_HAT_DOWN), KeyDown);
    EXPECT_EQ(HatKey(SDL_HAT_LEFT), KeyLeft);
    EXPECT_EQ(HatKey(SDL_HAT_RIGHT), KeyRight);
    EXPECT_EQ(HatKey(SDL_HAT_LEFTUP), KeyUp);
    EXPECT_EQ(HatKey(SDL_HAT_RIGHTDOWN), KeyDown);
}

// ---- Events -----------------------------------------------------------------------------------

SDL_Event KeyEvent(SDL_EventType type, SDL_Scancode scancode, bool repeat)
{
    SDL_Event event{};
    event.type = type;
    event.key.scancode = scancode;
    event.key.repeat = repeat;
    // SDL states a press twice, in the type and in this flag; both are kept in agreement so the
    // test holds whichever the handler reads.
    event.key.down = type == SDL_EVENT_KEY_DOWN;
    return event;
}

// The selection moves from 0 to 1 on the first press and must still be 1 after the repeat and the
// release. Escape on the main menu then ends the game, which shows that later presses are still
// heard.
TEST(KeyEvents, PressesReachTheScreensRepeatsAndReleasesDoNot)
{
    Game game;
    InputDevices devices;
    HandleInputEvent(game, devices, nullptr, nullptr, KeyEvent(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_DOWN, false));
    EXPECT_EQ(game.mainMenuSelection, 1u);
    HandleInputEvent(game, devices, nullptr, nullptr, KeyEvent(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_DOWN, true));
    HandleInputEvent(game, devices, nullptr, nullptr, KeyEvent(SDL_EVENT_KEY_UP, SDL_SCANCODE_DOWN, false));
    EXPECT_EQ(game.mainMenuSelection, 1u);
    HandleInputEvent(game, devices, nullptr, nullptr, KeyEvent(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_ESCAPE, false));
    EXPECT_FALSE(game.running);
}

// Base for the tests with virtual controllers. Each test gets its own SDL session, game and device
// record, so no opened device or latch carries over to the next one.
class ControllerEvents : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sdl.ok()) << SDL_GetError(); }
    // Runs after the test body's own controllers are gone but before the members are destroyed, so
    // the handles are closed while SDL is still running.
    void TearDown() override
    {
        CloseGamepad(devices);
        CloseJoystick(devices);
    }
    void Pump() { PumpInto(game, devices); }
    // Needs no Pump afterwards: Tap is given the game and the devices and delivers its events
    // itself.
    void Press(VirtualController& device, int button) { Tap(device, game, devices, button); }
    void Axis(VirtualController& device, int axis, int16_t value)
    {
        device.SetAxis(axis, value);
        Pump();
    }
    // The fixed seed makes every run start alike. It must be set before StartNewRun, which may
    // already draw from the generator.
    void PlayRun()
    {
        game.rng.seed(5);
        StartNewRun(game);
        game.HasRunState = true;
    }

    // Declared first so that it is constructed first and destroyed last: the session outlives the
    // other members.
    SdlSession sdl;
    Game game;
    InputDevices devices;
};

TEST_F(ControllerEvents, GamepadIsFollowedAsItIsPluggedInAndOut)
{
    auto pad = std::make_unique<VirtualController>(VirtualController::Gamepad);
    ASSERT_TRUE(pad->ok());
    const SDL_JoystickID firstId = pad->id();
    Pump();
    EXPECT_NE(devices.gamepad, nullptr);
    EXPECT_EQ(devices.gamepadId, firstId);
    EXPECT_EQ(devices.joystick, nullptr) << "a gamepad is never the plain joystick";

    // Set by hand as if the stick had been pushed, so the check after the removal can tell that
    // the latch was cleared. A latch left over would swallow the first push on the next gamepad.
    devices.gamepadStickLatch[LatchDown] = true;
    pad.reset();
    Pump();
    EXPECT_EQ(devices.gamepad, nullptr);
    EXPECT_EQ(devices.gamepadId, 0u);
    EXPECT_FALSE(devices.gamepadStickLatch[LatchDown]);

    // A gamepad plugged in again gets a new instance id, so the stored id must be replaced; the
    // press then shows that events under the new id are accepted.
    VirtualController again(VirtualController::Gamepad);
    Pump();
    EXPECT_EQ(devices.gamepadId, again.id());
    Press(again, SDL_GAMEPAD_BUTTON_DPAD_DOWN);
    EXPECT_EQ(game.mainMenuSelection, 1u);
}

TEST_F(ControllerEvents, JoystickIsFollowedAsItIsPluggedInAndOut)
{
    auto stick = std::make_unique<VirtualController>(VirtualController::PlainJoystick);
    ASSERT_TRUE(stick->ok());
    Pump();
    EXPECT_EQ(devices.joystickId, stick->id());
    EXPECT_EQ(devices.gamepad, nullptr);

    // The joystick has latches of its own, and these too must be cleared when it goes.
    devices.joystickAxisLatch[LatchLeft] = true;
    stick.reset();
    Pump();
    EXPECT_EQ(devices.joystick, nullptr);
    EXPECT_EQ(devices.joystickId, 0u);
    EXPECT_FALSE(devices.joystickAxisLatch[LatchLeft]);
}

TEST_F(ControllerEvents, ASecondGamepadWaitsUntilTheFirstGoes)
{
    auto first = std::make_unique<VirtualController>(VirtualController::Gamepad);
    Pump();
    VirtualController second(VirtualController::Gamepad);
    Pump();
    ASSERT_EQ(devices.gamepadId, first->id());

    Press(second, SDL_GAMEPAD_BUTTON_DPAD_DOWN);
    EXPECT_EQ(game.mainMenuSelection, 0u) << "the second gamepad is not listened to";

    // The second gamepad's plug-in event was used up while the first was open. Handling the
    // removal must therefore look for devices that are still there, as no further event will
    // announce this one.
    first.reset();
    Pump();
    EXPECT_EQ(devices.gamepadId, second.id());
    Press(second, SDL_GAMEPAD_BUTTON_DPAD_DOWN);
    EXPECT_EQ(game.mainMenuSelection, 1u);
}

TEST_F(ControllerEvents, ARemovalOfAnUnopenedJoystickStillLooksForDevices)
{
    VirtualController pad(VirtualController::Gamepad);
    VirtualController stick(VirtualController::PlainJoystick);
    // Drops the plug-in events of both controllers, so that only the removal below can lead to
    // their being opened.
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    ASSERT_EQ(devices.gamepad, nullptr);

    SDL_Event removed{};
    removed.type = SDL_EVENT_JOYSTICK_REMOVED;
    // An id that belongs to neither controller and to no opened device. The handler may not stop
    // at the mismatch but still has to search.
    removed.jdevice.which = 999999;
    HandleInputEvent(game, devices, nullptr, nullptr, removed);
    EXPECT_EQ(devices.gamepadId, pad.id());
    EXPECT_EQ(devices.joystickId, stick.id());
}

// The controllers exist before the call and nothing is pumped, so this covers devices that are
// already plugged in at the start. A plain stick stands first to show that the two kinds are
// sorted apart.
TEST_F(ControllerEvents, OpenInputDevicesTakesTheFirstOfEachKind)
{
    VirtualController stick(VirtualController::PlainJoystick);
    VirtualController pad(VirtualController::Gamepad);
    VirtualController otherStick(VirtualController::PlainJoystick);
    OpenInputDevices(devices);
    EXPECT_EQ(devices.gamepadId, pad.id());
    EXPECT_EQ(devices.joystickId, stick.id());
    // True means that a joystick is open, not that this one was opened: the id stays that of the
    // first stick.
    EXPECT_TRUE(TryOpenJoystick(devices, otherStick.id())) << "one joystick is already open";
    EXPECT_EQ(devices.joystickId, stick.id());

    InputDevices none;
    // An empty record rules out the answer for an already open joystick, so the refusal here is
    // due to the device being a gamepad.
    EXPECT_FALSE(TryOpenJoystick(none, pad.id()));
    EXPECT_EQ(none.joystick, nullptr);
}

// One push gives one key, kept by a latch for each direction. Full down moves 0 to 1, and 30000
// and 25000 add nothing. The jump to full up sends Up without a stop at the centre. At 12000 the
// latch still holds, so the next push up is ignored; at 0 it is released, and Up wraps from entry
// 0 to entry 4.
TEST_F(ControllerEvents, GamepadStickSendsOneKeyPerPushInMenus)
{
    VirtualController pad(VirtualController::Gamepad);
    Pump();
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, 32767);
    EXPECT_EQ(game.mainMenuSelection, 1u);
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, 30000);
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, 25000);
    EXPECT_EQ(game.mainMenuSelection, 1u) << "held: nothing more";
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, -32768);
    EXPECT_EQ(game.mainMenuSelection, 0u) << "swung across: Up at once";
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, 12000);
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, -32768);
    EXPECT_EQ(game.mainMenuSelection, 0u) << "not re-armed outside 9000";
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, 0);
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, -32768);
    EXPECT_EQ(game.mainMenuSelection, 4u) << "re-armed at the centre";
    // The right stick does not move menus.
    Axis(pad, SDL_GAMEPAD_AXIS_RIGHTY, 32767);
    EXPECT_EQ(game.mainMenuSelection, 4u);
    // Three sounds for three accepted keys, one Down and two Up: an ignored movement must not be
    // heard either.
    EXPECT_EQ(QueuedSounds(game), (Sounds{UiMove, UiMove, UiMove}));
}

TEST_F(ControllerEvents, SticksAndHatsSendNothingDuringPlay)
{
    VirtualController pad(VirtualController::Gamepad);
    VirtualController stick(VirtualController::PlainJoystick);
    Pump();
    PlayRun();
    // With heal on the Up key, any Up sent during play would use a kit.
    game.keyboardBindings[4] = SDL_SCANCODE_UP;
    // Low health and spare kits make sure that a stray heal would really use one and change the
    // count.
    game.Player.Hp = 10;
    game.FirstAidKits = 3;
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTX, 32767);
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, -32768);
    Axis(stick, 1, -32768);
    stick.SetHat(0, SDL_HAT_UP);
    Pump();
    EXPECT_EQ(game.FirstAidKits, 3);
    EXPECT_EQ(game.screenState, ScreenPlaying);
    // Pushes during play must not be latched either, or they would count as already sent once a
    // menu opens.
    for (bool latch : devices.gamepadStickLatch) {
        EXPECT_FALSE(latch);
    }
    for (bool latch : devices.joystickAxisLatch) {
        EXPECT_FALSE(latch);
    }
}

// Return alone does nothing during play, so Start needs handling of its own there to pause. In the
// pause panel the same button is an ordinary confirm, and the two sounds show which path each
// press took.
TEST_F(ControllerEvents, StartPausesPlayAndConfirmsInThePausePanel)
{
    VirtualController pad(VirtualController::Gamepad);
    Pump();
    PlayRun();
    Press(pad, SDL_GAMEPAD_BUTTON_START);
    EXPECT_EQ(game.screenState, ScreenPaused);
    Press(pad, SDL_GAMEPAD_BUTTON_START); // RESUME is highlighted
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_EQ(QueuedSounds(game), (Sounds{UiBack, UiConfirm}));
}

// A gamepad's Back and East give Escape in menus but must not pause a run, unlike the Back button
// of a plain joystick. Start is the gamepad's way to pause.
TEST_F(ControllerEvents, GamepadBackButtonsDoNothingDuringPlay)
{
    VirtualController pad(VirtualController::Gamepad);
    Pump();
    PlayRun();
    Press(pad, SDL_GAMEPAD_BUTTON_BACK);
    Press(pad, SDL_GAMEPAD_BUTTON_EAST);
    Press(pad, SDL_GAMEPAD_BUTTON_SOUTH); // fires, and its Return is ignored by play
    EXPECT_EQ(game.screenState, ScreenPlaying);
    EXPECT_TRUE(QueuedSounds(game).empty());
}

TEST_F(ControllerEvents, GamepadHealButtonUsesAKitDuringPlay)
{
    VirtualController pad(VirtualController::Gamepad);
    Pump();
    PlayRun();
    game.Player.Hp = 50;
    game.FirstAidKits = 1;
    Press(pad, SDL_GAMEPAD_BUTTON_NORTH);
    // One kit restores 35: 50 becomes 85.
    EXPECT_EQ(game.Player.Hp, 85);
    EXPECT_EQ(game.FirstAidKits, 0);
}

TEST_F(ControllerEvents, JoystickBackPausesUnlessItIsAlsoFire)
{
    VirtualController stick(VirtualController::PlainJoystick);
    Pump();
    PlayRun();
    Press(stick, 3);
    EXPECT_EQ(game.screenState, ScreenPaused);

    // Play is resumed by setting the screen directly, so that no further button press is involved.
    // Slot 0 is Fire, so button 3 now both fires and goes back, and Fire wins.
    game.screenState = ScreenPlaying;
    game.joystickBindings[0] = 3;
    Press(stick, 3);
    EXPECT_EQ(game.screenState, ScreenPlaying);
}

// A hat sends a key for each event with a direction, without a latch: Down gives 1, centred
// nothing, right with down gives 2. Axis 1 is latched like the gamepad's stick: -32768 moves to 1,
// -30000 is the same push, and only after 0 does the next push reach entry 0.
TEST_F(ControllerEvents, JoystickHatAndAxesMoveMenus)
{
    VirtualController stick(VirtualController::PlainJoystick);
    Pump();
    stick.SetHat(0, SDL_HAT_DOWN);
    Pump();
    stick.SetHat(0, SDL_HAT_CENTERED);
    Pump();
    stick.SetHat(0, SDL_HAT_RIGHTDOWN);
    Pump();
    EXPECT_EQ(game.mainMenuSelection, 2u) << "every hat event with a direction is one key";
    Axis(stick, 1, -32768);
    Axis(stick, 1, -30000);
    EXPECT_EQ(game.mainMenuSelection, 1u);
    Axis(stick, 1, 0);
    Axis(stick, 1, -32768);
    EXPECT_EQ(game.mainMenuSelection, 0u);
    Press(stick, 0); // Confirm on NEW GAME
    EXPECT_EQ(game.screenState, ScreenPlaying);
}

// A joystick-only player who binds Heal to the Confirm button still gets through every menu with it,
// the controls page included, and the button still heals during play.
TEST_F(ControllerEvents, JoystickHealOnTheConfirmButtonStillConfirmsInMenus)
{
    VirtualController stick(VirtualController::PlainJoystick);
    Pump();
    game.joystickBindings[2] = game.joystickBindings[3]; // Heal = Confirm = button 0

    game.mainMenuSelection = 1; // OPTIONS
    Press(stick, 0);
    ASSERT_EQ(game.screenState, ScreenOptions);
    Press(stick, 0); // CONTROLS
    EXPECT_EQ(game.optionsPage, PageControls);
    game.sfxQueueCount = 0;
    // Back goes up one level at a time: from the controls page to the page list, and from there to
    // the main menu.
    Press(stick, 3); // back to the page list
    EXPECT_EQ(game.optionsPage, PageMenu);
    Press(stick, 3);
    ASSERT_EQ(game.screenState, ScreenMainMenu);

    game.mainMenuSelection = 0; // NEW GAME
    Press(stick, 0);
    ASSERT_EQ(game.screenState, ScreenPlaying);
    game.Player.Hp = 50;
    game.FirstAidKits = 1;
    // The same button that confirmed NEW GAME now heals, since heal is looked at before Confirm
    // during play.
    Press(stick, 0);
    EXPECT_EQ(game.Player.Hp, 85);
    EXPECT_EQ(game.screenState, ScreenPlaying);
}

struct CaptureCase {
    const char* name;
    bool joystick;
    // True while the controls page edits a copy of the bindings: the captured button then goes
    // into the copy and the table in use stays as it is.
    bool editCopy;
    int button;
};

// The base is already a gtest fixture, so only the parameter interface is added here.
class ControllerCapture : public ControllerEvents, public testing::WithParamInterface<CaptureCase> {};

TEST_P(ControllerCapture, StoresTheFirstButtonAndEndsWithoutActing)
{
    const CaptureCase c = GetParam();
    VirtualController device(c.joystick ? VirtualController::PlainJoystick : VirtualController::Gamepad);
    Pump();
    game.screenState = ScreenOptions;
    game.optionsPage = PageControls;
    game.captureActive = true;
    game.captureDevice = c.joystick ? CaptureJoystick : CaptureGamepad;
    // The two slots differ on purpose: a capture that mixed up the devices would write the wrong
    // slot and be noticed.
    game.captureGamepadAction = 4;
    game.captureJoystickAction = 2;
    game.controlsEditActive = c.editCopy;

    Press(device, c.button);
    EXPECT_FALSE(game.captureActive);
    EXPECT_EQ(game.captureDevice, CaptureNone);
    // The captured press is used up by the binding. Even a button that normally confirms or goes
    // back may not leave the screen or queue a sound.
    EXPECT_EQ(game.screenState, ScreenOptions);
    EXPECT_TRUE(QueuedSounds(game).empty());

    const int32_t* written = c.joystick ? (c.editCopy ? game.editJoystickBindings : game.joystickBindings)
                                        : (c.editCopy ? game.editGamepadBindings : game.gamepadBindings);
    // The counterpart of the written table for the same device. It must keep its default, which
    // shows that the copy and the live table are not both changed.
    const int32_t* untouched = c.joystick ? (c.editCopy ? game.joystickBindings : game.editJoystickBindings)
                                          : (c.editCopy ? game.gamepadBindings : game.editGamepadBindings);
    const int slot = c.joystick ? 2 : 4;
    const int32_t* defaults = c.joystick ? DefaultJoystickBindings : DefaultGamepadBindings;
    EXPECT_EQ(written[slot], c.button);
    EXPECT_EQ(untouched[slot], defaults[slot]);

    // One-shot: the next button is an ordinary press again.
    Press(device, c.joystick ? 5 : SDL_GAMEPAD_BUTTON_WEST);
    EXPECT_EQ(written[slot], c.button);
}

// Most of these buttons have a meaning in menus, such as Start, the d-pad, Confirm and Back. The
// capture must take them before they are translated into keys, or they could not be bound.
INSTANTIATE_TEST_SUITE_P(Cases, ControllerCapture,
                         testing::Values(CaptureCase{"PadStartIntoEditCopy", false, true, SDL_GAMEPAD_BUTTON_START},
                                         CaptureCase{"PadConfirmIntoLiveTable", false, false, SDL_GAMEPAD_BUTTON_SOUTH},
                                         CaptureCase{"PadDpadIntoEditCopy", false, true, SDL_GAMEPAD_BUTTON_DPAD_UP},
                                         CaptureCase{"PadBackIntoLiveTable", false, false, SDL_GAMEPAD_BUTTON_EAST},
                                         CaptureCase{"StickBackIntoEditCopy", true, true, 3},
                                         CaptureCase{"StickConfirmIntoEditCopy", true, true, 0},
                                         CaptureCase{"StickHighButtonIntoLiveTable", true, false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The capture waits for a joystick button, so a press on the gamepad must neither end it nor be
// stored in the gamepad's table.
TEST_F(ControllerEvents, ACaptureForTheOtherDeviceLetsButtonsThrough)
{
    VirtualController pad(VirtualController::Gamepad);
    Pump();
    game.screenState = ScreenOptions;
    game.captureActive = true;
    game.captureDevice = CaptureJoystick;
    Press(pad, SDL_GAMEPAD_BUTTON_START);
    EXPECT_TRUE(game.captureActive);
    EXPECT_EQ(game.gamepadBindings[0], DefaultGamepadBindings[0]);
    EXPECT_EQ(game.captureDevice, CaptureJoystick);
}

} // namespace
