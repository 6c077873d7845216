#include "app/ControllerKeys.h"

#include <SDL3/SDL.h>

#include "app/BindingEdit.h"
#include "app/Game.h"
#include "app/KeyGroups.h"

namespace {

// The controller heal button stands for the keyboard heal key, which only play listens to. Outside
// play the heal row is passed over, so a button that heals and also confirms or goes back still does
// that in the menus: a joystick has no other way to confirm.
bool HealsNow(const Game& game, const ControllerBindings& table, int32_t button)
{
    return game.screenState == ScreenPlaying && button == ControllerBinding(table, ControllerAction::Heal);
}

uint32_t HealKey(const Game& game)
{
    return KeyboardBinding(game.keyboardBindings, KeyboardAction::Heal);
}

// Back never sends Escape when it shares its button with fire or bomb, so firing cannot pause or leave a menu.
uint32_t BackKeyFor(const ControllerBindings& table, int32_t button)
{
    const bool sharesAction = button == ControllerBinding(table, ControllerAction::Fire) ||
                              button == ControllerBinding(table, ControllerAction::Bomb);
    return sharesAction ? 0 : KeyEscape;
}

} // namespace

uint32_t GamepadButtonKey(const Game& game, int32_t button)
{
    const auto& pad = game.gamepadBindings;
    switch (button) {
    case SDL_GAMEPAD_BUTTON_DPAD_UP:
        return KeyUp;
    case SDL_GAMEPAD_BUTTON_DPAD_DOWN:
        return KeyDown;
    case SDL_GAMEPAD_BUTTON_DPAD_LEFT:
        return KeyLeft;
    case SDL_GAMEPAD_BUTTON_DPAD_RIGHT:
        return KeyRight;
    default:
        break;
    }
    if (HealsNow(game, pad, button)) {
        return HealKey(game);
    }
    if (button == ControllerBinding(pad, ControllerAction::Confirm) || button == SDL_GAMEPAD_BUTTON_START) {
        return KeyReturn;
    }
    if (button == ControllerBinding(pad, ControllerAction::Back) || button == SDL_GAMEPAD_BUTTON_BACK) {
        return BackKeyFor(pad, button);
    }
    return 0;
}

uint32_t JoystickButtonKey(const Game& game, int32_t button)
{
    const auto& stick = game.joystickBindings;
    if (HealsNow(game, stick, button)) {
        return HealKey(game);
    }
    if (button == ControllerBinding(stick, ControllerAction::Confirm)) {
        return KeyReturn;
    }
    if (button == ControllerBinding(stick, ControllerAction::Back)) {
        return BackKeyFor(stick, button);
    }
    return 0;
}

uint32_t HatKey(uint8_t value)
{
    if (value & SDL_HAT_UP) {
        return KeyUp;
    }
    if (value & SDL_HAT_DOWN) {
        return KeyDown;
    }
    if (value & SDL_HAT_LEFT) {
        return KeyLeft;
    }
    if (value & SDL_HAT_RIGHT) {
        return KeyRight;
    }
    return 0;
}
