/*
 * Reads the current state of the keyboard, the open gamepad and the open joystick and merges them
 * into one set of held controls. The keyboard sets the four flags first and each controller then
 * only adds to them with OR, so a device at rest cannot cancel another. Left and right can
 * therefore both be set, and the caller has to cope with that.
 */
#include "app/GameplayPolling.h"

#include <SDL3/SDL.h>

#include "app/BindingEdit.h"
#include "app/Game.h"

namespace {

// The range check runs before the cast, so a negative or too large binding counts as not held and
// never reaches SDL.
bool GamepadBindingHeld(SDL_Gamepad* gamepad, int32_t button)
{
    return button >= 0 && button <= LastGamepadBindingButton &&
           SDL_GetGamepadButton(gamepad, static_cast<SDL_GamepadButton>(button));
}

// The limit is the open device's own button count, since a binding may name a button this joystick
// does not have.
bool JoystickBindingHeld(SDL_Joystick* joystick, int32_t button, int buttonCount)
{
    return button >= 0 && button < buttonCount && SDL_GetJoystickButton(joystick, button);
}

} // namespace

bool IsKeyDown(const bool* keyboardState, uint32_t scancode)
{
    return keyboardState && scancode >= 1 && scancode <= LastKeyboardBindingScancode && keyboardState[scancode];
}

GameplayInput PollGameplayInput(const Game& game, const bool* keyboardState, const InputDevices& devices)
{
    GameplayInput input;
    const auto& keys = game.keyboardBindings;
    input.left = IsKeyDown(keyboardState, KeyboardBinding(keys, KeyboardAction::MoveLeft));
    input.right = IsKeyDown(keyboardState, KeyboardBinding(keys, KeyboardAction::MoveRight));
    input.fire = IsKeyDown(keyboardState, KeyboardBinding(keys, KeyboardAction::Fire));
    input.bomb = IsKeyDown(keyboardState, KeyboardBinding(keys, KeyboardAction::Bomb));

    if (SDL_Gamepad* gamepad = devices.gamepad) {
        // Axis values run from -32768 to 32767, so the threshold is about a third of full travel.
        // The D-pad steers as well, whatever the bindings say.
        const int32_t x = SDL_GetGamepadAxis(gamepad, SDL_GAMEPAD_AXIS_LEFTX);
        const auto& pad = game.gamepadBindings;
        input.left |= x <= -GameplayStickThreshold || SDL_GetGamepadButton(gamepad, SDL_GAMEPAD_BUTTON_DPAD_LEFT);
        input.right |= x >= GameplayStickThreshold || SDL_GetGamepadButton(gamepad, SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
        input.fire |= GamepadBindingHeld(gamepad, ControllerBinding(pad, ControllerAction::Fire));
        input.bomb |= GamepadBindingHeld(gamepad, ControllerBinding(pad, ControllerAction::Bomb));
    }

    if (SDL_Joystick* joystick = devices.joystick) {
        // A joystick may have no hat or no axis; 0 then stands for centred and steers nowhere.
        const uint8_t hat = SDL_GetNumJoystickHats(joystick) > 0 ? SDL_GetJoystickHat(joystick, 0) : 0;
        const int32_t x = SDL_GetNumJoystickAxes(joystick) > 0 ? SDL_GetJoystickAxis(joystick, 0) : 0;
        const int buttonCount = SDL_GetNumJoystickButtons(joystick);
        const auto& stick = game.joystickBindings;
        input.left |= x <= -GameplayStickThreshold || (hat & SDL_HAT_LEFT) != 0;
        input.right |= x >= GameplayStickThreshold || (hat & SDL_HAT_RIGHT) != 0;
        input.fire |= JoystickBindingHeld(joystick, ControllerBinding(stick, ControllerAction::Fire), buttonCount);
        input.bomb |= JoystickBindingHeld(joystick, ControllerBinding(stick, ControllerAction::Bomb), buttonCount);
    }
    return input;
}
