/*
 * Checks the label functions for gamepad buttons, joystick buttons and keys, then the one-line
 * controller hint built from such labels. The label tests call the functions directly, while the
 * hint tests plug in controllers through the fixture and read the line from the game's bindings.
 * Texts come from the shared localization table, so a test that overrides entries has to clear
 * them again.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "app/ButtonLabels.h"
#include "app/ControllerHint.h"

namespace {

TEST(ButtonLabels, GamepadButtonsByTheirUpperCasedNames)
{
    EXPECT_EQ(GamepadButtonLabel(SDL_GAMEPAD_BUTTON_SOUTH), "A");
    EXPECT_EQ(GamepadButtonLabel(SDL_GAMEPAD_BUTTON_EAST), "B");
    EXPECT_EQ(GamepadButtonLabel(SDL_GAMEPAD_BUTTON_START), "START");
    EXPECT_EQ(GamepadButtonLabel(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER), "LEFTSHOULDER");
    // 25 is the last button number SDL names, so 26 is the first one past the range and reads like
    // -1.
    EXPECT_EQ(GamepadButtonLabel(25), "MISC6");
    EXPECT_EQ(GamepadButtonLabel(26), "UNBOUND");
    EXPECT_EQ(GamepadButtonLabel(-1), "UNBOUND");
}

TEST(ButtonLabels, JoystickButtonsByNumber)
{
    EXPECT_EQ(JoystickButtonLabel(0), "BUTTON 0");
    EXPECT_EQ(JoystickButtonLabel(3), "BUTTON 3");
    EXPECT_EQ(JoystickButtonLabel(200), "BUTTON 200");
    EXPECT_EQ(JoystickButtonLabel(-1), "UNBOUND");
    EXPECT_EQ(JoystickButtonLabel(-7), "UNBOUND");
}

TEST(ButtonLabels, KeysByTheirUpperCasedNamesOrTheirNumber)
{
    EXPECT_EQ(KeyboardKeyLabel(SDL_SCANCODE_LCTRL), "LEFT CTRL");
    EXPECT_EQ(KeyboardKeyLabel(SDL_SCANCODE_X), "X");
    // Scancodes SDL has no name for.
    EXPECT_EQ(KeyboardKeyLabel(1), "SCANCODE 1");
    // 511 is the last valid scancode; 512 is SDL's count, and 0 is its unknown key, so both read
    // as unbound.
    EXPECT_EQ(KeyboardKeyLabel(511), "SCANCODE 511");
    EXPECT_EQ(KeyboardKeyLabel(0), "UNBOUND");
    EXPECT_EQ(KeyboardKeyLabel(512), "UNBOUND");
}

TEST(ButtonLabels, PrefixesComeFromTheCatalog)
{
    LocalizationState.texts["Controls.ButtonPrefix"] = "KNOPF";
    LocalizationState.texts["Controls.Unbound"] = "FREI";
    const std::string numbered = JoystickButtonLabel(2);
    const std::string unbound = GamepadButtonLabel(-1);
    // The labels are taken first and the table is cleared before the checks, so the overrides
    // don't reach later tests.
    LocalizationState.texts.clear();
    EXPECT_EQ(numbered, "KNOPF 2");
    EXPECT_EQ(unbound, "FREI");
}

// Controllers plugged in, no canvas.
class HintLine : public ScreenTest {};

TEST_F(HintLine, EmptyWithoutControllers)
{
    EXPECT_EQ(ControllerHintText(game, devices, "SELECT", "RESUME"), "");
}

TEST_F(HintLine, OneSegmentForAJoystick)
{
    Plug(Controllers::Joystick);
    // Empty texts fall back to SELECT and BACK; two equal texts join the buttons with OR and are
    // written once.
    EXPECT_EQ(ControllerHintText(game, devices, "", ""), "JOY BUTTON 0 SELECT BUTTON 3 BACK");
    EXPECT_EQ(ControllerHintText(game, devices, "MAIN MENU", "MAIN MENU"), "JOY BUTTON 0 OR BUTTON 3 MAIN MENU");
}

TEST_F(HintLine, OneSegmentForAGamepad)
{
    Plug(Controllers::Gamepad);
    EXPECT_EQ(ControllerHintText(game, devices, "SELECT", "RESUME"), "PAD A SELECT B RESUME");
    // Entry 3 holds the select button; without one its place in the line stays, filled by UNBOUND.
    game.gamepadBindings[3] = -1;
    EXPECT_EQ(ControllerHintText(game, devices, "SELECT", "RESUME"), "PAD UNBOUND SELECT B RESUME");
}

TEST_F(HintLine, BothSegmentsThreeBlanksApart)
{
    Plug(Controllers::Both);
    EXPECT_EQ(ControllerHintText(game, devices, "", "RESUME"),
              "PAD A SELECT B RESUME   JOY BUTTON 0 SELECT BUTTON 3 RESUME");
    EXPECT_EQ(ControllerHintText(game, devices, "PAUSE MENU", "PAUSE MENU"),
              "PAD A OR B PAUSE MENU   JOY BUTTON 0 OR BUTTON 3 PAUSE MENU");
}

TEST_F(HintLine, NamesTheLiveButtonsNotTheEditedOnes)
{
    Plug(Controllers::Both);
    game.editGamepadBindings[3] = SDL_GAMEPAD_BUTTON_START;
    game.editJoystickBindings[4] = 7;
    // Of the three changes just this one shows: select reads BUTTON 5, while back stays BUTTON 3
    // although its edited copy says 7.
    game.joystickBindings[3] = 5;
    EXPECT_EQ(ControllerHintText(game, devices, "SELECT", "BACK"),
              "PAD A SELECT B BACK   JOY BUTTON 5 SELECT BUTTON 3 BACK");
}

TEST(HintLineContext, AppendsSegmentsInOrder)
{
    ControllerHintContext context;
    context.orText = "ODER";
    context.selectText = "WAHL";
    context.backText = "ZURUECK";
    AppendControllerHint(context, "PAD", "A", "B");
    EXPECT_EQ(context.line, "PAD A WAHL B ZURUECK");
    // The second call reuses the filled context, so three blanks come first; in this form WAHL is
    // left out.
    context.selectEqualsBack = true;
    AppendControllerHint(context, "JOY", "BUTTON 1", "UNBOUND");
    EXPECT_EQ(context.line, "PAD A WAHL B ZURUECK   JOY BUTTON 1 ODER UNBOUND ZURUECK");
}

} // namespace
