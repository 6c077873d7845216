/*
 * Checks how held keys, gamepad and joystick state become the four gameplay flags left, right,
 * fire and bomb. Keyboard cases pass a hand-filled key array, while controller cases drive virtual
 * SDL devices that are opened like real ones and must be updated before each poll. Flags() turns
 * the result into a short string, so each expectation covers the flags that must stay off too. The
 * bindings come from the Game object, which some tests change between polls.
 */
#include <gtest/gtest.h>

#include <string>

#include "VirtualControllers.h"
#include "app/GameplayPolling.h"
#include "support/Headless.h"

namespace {

// Compares the four flags at once so a failure shows all of them.
std::string Flags(const GameplayInput& in)
{
    // Each flag has a fixed place, so left and fire together read "L-F-". Starting with a
    // std::string makes the plus signs join text instead of adding to a pointer.
    return std::string(in.left ? "L" : "-") + (in.right ? "R" : "-") + (in.fire ? "F" : "-") + (in.bomb ? "B" : "-");
}

TEST(IsKeyDown, ReadsOnlyRealScancodesOfAGivenArray)
{
    // Larger than the scancode range on purpose: entry 512 exists and is true, so the false result
    // for it can come only from the range check. Valid scancodes run from 1 to 511, as 0 means no
    // key.
    bool keys[600] = {};
    keys[0] = true;
    keys[1] = true;
    keys[511] = true;
    keys[512] = true;
    EXPECT_FALSE(IsKeyDown(nullptr, 1));
    EXPECT_FALSE(IsKeyDown(keys, 0));
    EXPECT_TRUE(IsKeyDown(keys, 1));
    EXPECT_TRUE(IsKeyDown(keys, 511));
    EXPECT_FALSE(IsKeyDown(keys, 512));
    EXPECT_FALSE(IsKeyDown(keys, 2));
}

struct KeyboardPollCase {
    const char* name;
    SDL_Scancode held;
    const char* flags;
};

class KeyboardPolling : public testing::TestWithParam<KeyboardPollCase> {};

TEST_P(KeyboardPolling, DefaultBindingsGiveTheirFlag)
{
    const KeyboardPollCase c = GetParam();
    Game game;
    bool keys[SDL_SCANCODE_COUNT] = {};
    keys[c.held] = true;
    // The empty InputDevices has no controller open, so the flags come from the keyboard alone.
    EXPECT_EQ(Flags(PollGameplayInput(game, keys, InputDevices{})), c.flags);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardPolling,
                         testing::Values(KeyboardPollCase{"LeftArrow", SDL_SCANCODE_LEFT, "L---"},
                                         KeyboardPollCase{"RightArrow", SDL_SCANCODE_RIGHT, "-R--"},
                                         KeyboardPollCase{"LeftCtrl", SDL_SCANCODE_LCTRL, "--F-"},
                                         KeyboardPollCase{"X", SDL_SCANCODE_X, "---B"},
                                         // Heal works by key press only.
                                         KeyboardPollCase{"SpaceHeals", SDL_SCANCODE_SPACE, "----"},
                                         KeyboardPollCase{"UnboundKey", SDL_SCANCODE_Q, "----"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardPollingBindings, FollowTheLiveTableAndIgnoreUnboundSlots)
{
    Game game;
    game.keyboardBindings[0] = SDL_SCANCODE_A;
    // Scancode 0 marks the fire slot as unbound. Entry 0 of the key array is set to true below, so
    // fire would show up if the slot were looked up like a normal key.
    game.keyboardBindings[2] = 0;
    game.editKeyboardBindings[3] = SDL_SCANCODE_B; // the edit copy is not polled
    bool keys[SDL_SCANCODE_COUNT] = {};
    keys[0] = true;
    // The left arrow is held but no longer bound, since slot 0 now names A; it must not steer.
    keys[SDL_SCANCODE_LEFT] = true;
    keys[SDL_SCANCODE_B] = true;
    EXPECT_EQ(Flags(PollGameplayInput(game, keys, InputDevices{})), "----");
    keys[SDL_SCANCODE_A] = true;
    EXPECT_EQ(Flags(PollGameplayInput(game, keys, InputDevices{})), "L---");
    EXPECT_EQ(Flags(PollGameplayInput(game, nullptr, InputDevices{})), "----");
}

class ControllerPolling : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sdl.ok()) << SDL_GetError(); }
    // Runs after the test body's virtual controllers are gone but before the sdl member is
    // destroyed, so the devices are closed while SDL is still up.
    void TearDown() override
    {
        CloseGamepad(devices);
        CloseJoystick(devices);
    }
    std::string Poll()
    {
        // SDL applies values set on a virtual device only at the next update; without this call
        // the poll would see the previous state.
        SDL_UpdateJoysticks();
        return Flags(PollGameplayInput(game, nullptr, devices));
    }

    SdlSession sdl;
    Game game;
    InputDevices devices;
};

TEST_F(ControllerPolling, GamepadStickSteersFrom11000)
{
    VirtualController pad(VirtualController::Gamepad);
    ASSERT_TRUE(pad.ok());
    OpenInputDevices(devices);
    ASSERT_NE(devices.gamepad, nullptr);

    // The threshold is inclusive on both sides: 11000 steers and 10999 does not.
    const struct {
        int16_t x;
        const char* flags;
    } cases[] = {{-11000, "L---"}, {-10999, "----"}, {0, "----"}, {10999, "----"}, {11000, "-R--"}, {32767, "-R--"}};
    for (const auto& c : cases) {
        pad.SetAxis(SDL_GAMEPAD_AXIS_LEFTX, c.x);
        EXPECT_EQ(Poll(), c.flags) << "x " << c.x;
    }
    // The vertical axis does not steer.
    pad.SetAxis(SDL_GAMEPAD_AXIS_LEFTX, 0);
    pad.SetAxis(SDL_GAMEPAD_AXIS_LEFTY, 32767);
    EXPECT_EQ(Poll(), "----");
}

TEST_F(ControllerPolling, GamepadDpadAndBoundButtons)
{
    VirtualController pad(VirtualController::Gamepad);
    ASSERT_TRUE(pad.ok());
    OpenInputDevices(devices);

    pad.SetButton(SDL_GAMEPAD_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(Poll(), "L---");
    pad.SetButton(SDL_GAMEPAD_BUTTON_DPAD_LEFT, false);
    pad.SetButton(SDL_GAMEPAD_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(Poll(), "-R--");
    pad.SetButton(SDL_GAMEPAD_BUTTON_DPAD_RIGHT, false);
    pad.SetButton(SDL_GAMEPAD_BUTTON_SOUTH, true);
    EXPECT_EQ(Poll(), "--F-");
    pad.SetButton(SDL_GAMEPAD_BUTTON_WEST, true);
    EXPECT_EQ(Poll(), "--FB");

    // Out-of-range bindings never count as held, whatever is pressed.
    for (int b = 0; b < SDL_GAMEPAD_BUTTON_COUNT; ++b) {
        // The D-pad steers whatever the bindings say, so holding it would set left and right and
        // hide what the bad bindings do.
        if (b != SDL_GAMEPAD_BUTTON_DPAD_LEFT && b != SDL_GAMEPAD_BUTTON_DPAD_RIGHT) {
            pad.SetButton(b, true);
        }
    }
    game.gamepadBindings[0] = -1;
    // Gamepad buttons are numbered 0 to 25, so 26 is the first index past the end, as -1 is the
    // last one before the start.
    game.gamepadBindings[1] = 26;
    EXPECT_EQ(Poll(), "----");
}

TEST_F(ControllerPolling, JoystickAxisHatAndButtonsWithinItsCount)
{
    VirtualController stick(VirtualController::PlainJoystick, 4, 2, 1);
    ASSERT_TRUE(stick.ok());
    OpenInputDevices(devices);
    ASSERT_NE(devices.joystick, nullptr);

    stick.SetAxis(0, -11000);
    EXPECT_EQ(Poll(), "L---");
    stick.SetAxis(0, 10999);
    EXPECT_EQ(Poll(), "----");
    stick.SetAxis(0, 11000);
    EXPECT_EQ(Poll(), "-R--");
    stick.SetAxis(0, 0);
    // A hat position is a bit mask, and the diagonal carries the left bit along with the up bit,
    // so it still steers left.
    stick.SetHat(0, SDL_HAT_LEFTUP);
    EXPECT_EQ(Poll(), "L---");
    stick.SetHat(0, SDL_HAT_RIGHT);
    EXPECT_EQ(Poll(), "-R--");
    stick.SetHat(0, SDL_HAT_CENTERED);

    stick.SetButton(0, true);
    stick.SetButton(1, true);
    EXPECT_EQ(Poll(), "--FB");
    // A binding beyond the device's four buttons never fires from it.
    stick.SetButton(3, true);
    // The four buttons are 0 to 3: index 4 is just out of range and gives no fire, while 3 is the
    // last valid one and gives bomb.
    game.joystickBindings[0] = 4;
    game.joystickBindings[1] = 3;
    EXPECT_EQ(Poll(), "---B");
    game.joystickBindings[1] = -1;
    EXPECT_EQ(Poll(), "----");
}

TEST_F(ControllerPolling, JoystickWithoutHatsOrAxesReadsButtonsOnly)
{
    VirtualController stick(VirtualController::PlainJoystick, 2, 0, 0);
    ASSERT_TRUE(stick.ok());
    OpenInputDevices(devices);
    ASSERT_NE(devices.joystick, nullptr);
    // Steering reads from an axis and a hat this device lacks; that must count as centred and must
    // not keep the buttons from being read.
    EXPECT_EQ(Poll(), "----");
    stick.SetButton(0, true);
    EXPECT_EQ(Poll(), "--F-");
}

TEST_F(ControllerPolling, KeyboardAndControllersAddUp)
{
    VirtualController pad(VirtualController::Gamepad);
    VirtualController stick(VirtualController::PlainJoystick);
    OpenInputDevices(devices);
    pad.SetButton(SDL_GAMEPAD_BUTTON_DPAD_LEFT, true);
    stick.SetButton(1, true);
    // Called directly because Poll() passes no key array, and this test needs keyboard and
    // controllers in the same poll.
    SDL_UpdateJoysticks();
    bool keys[SDL_SCANCODE_COUNT] = {};
    keys[SDL_SCANCODE_LCTRL] = true;
    keys[SDL_SCANCODE_RIGHT] = true;
    // Left comes from the gamepad, bomb from the joystick, right and fire from the keyboard.
    // Opposite directions are both reported; polling does not cancel them out.
    EXPECT_EQ(Flags(PollGameplayInput(game, keys, devices)), "LRFB");
}

} // namespace
