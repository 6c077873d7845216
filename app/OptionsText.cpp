/*
 * Turns settings into the words the options screen prints. ShownBindings picks the edited or live
 * controls as a view of pointers, and BindingLabel reads one slot through that view. The action
 * names come from fixed tables passed through Tr, and numbers outside them give empty text.
 */
#include "app/OptionsText.h"

#include <array>
#include <cmath>

#include "app/ButtonLabels.h"
#include "app/Game.h"
#include "app/ScreenText.h"
#include "gfx/Text.h"
#include "persist/Localization.h"

namespace {

// The name functions return references, so the empty result needs an object that outlives the
// call.
const std::string NoText;

// Indexed by KeyboardAction.
constexpr std::array<ScreenText, BindingSlotCount> KeyboardActionTexts = {{
    {"Action.MoveLeft", "MOVE LEFT"},
    {"Action.MoveRight", "MOVE RIGHT"},
    {"Action.Fire", "FIRE"},
    {"Action.Bomb", "BOMB"},
    {"Action.Heal", "HEAL"},
}};

// Indexed by ControllerAction; the gamepad and the joystick share them.
constexpr std::array<ScreenText, BindingSlotCount> ControllerActionTexts = {{
    {"Action.Fire", "FIRE"},
    {"Action.Bomb", "BOMB"},
    {"Action.Heal", "HEAL"},
    {"Action.Confirm", "CONFIRM"},
    {"Action.Back", "BACK"},
}};

} // namespace

BindingView ShownBindings(const Game& game)
{
    // The device and its tables switch together, so an edited device is not shown with live
    // bindings. The view copies no table and is valid only as long as the game's tables are.
    if (game.controlsEditActive) {
        return {game.editControlsDevice, game.editKeyboardBindings, game.editGamepadBindings,
                game.editJoystickBindings};
    }
    return {game.ControlsDevice, game.keyboardBindings, game.gamepadBindings, game.joystickBindings};
}

std::string FormatPercent(float fraction)
{
    // Halves round away from zero: 0.125 becomes 12.5 and then "13%". The fraction is not clamped,
    // so 1.5 gives "150%".
    return std::to_string(std::lround(fraction * 100.0f)) + "%";
}

std::string BindingLabel(const BindingView& view, uint32_t slot)
{
    // Checked before the switch, so one test guards the index into whichever table is read.
    if (slot >= uint32_t(BindingSlotCount)) {
        return std::string();
    }
    switch (view.device) {
    case uint32_t(ControlsDeviceKind::Keyboard):
        return KeyboardKeyLabel(view.keyboard[slot]);
    case uint32_t(ControlsDeviceKind::Gamepad):
        return GamepadButtonLabel(view.gamepad[slot]);
    default:
        return JoystickButtonLabel(view.joystick[slot]);
    }
}

const std::string& KeyboardActionName(uint32_t action)
{
    return action < KeyboardActionTexts.size() ? Tr(KeyboardActionTexts[action]) : NoText;
}

const std::string& ControllerActionName(uint32_t action)
{
    return action < ControllerActionTexts.size() ? Tr(ControllerActionTexts[action]) : NoText;
}

const std::string& ActionName(uint32_t device, uint32_t slot)
{
    return device == uint32_t(ControlsDeviceKind::Keyboard) ? KeyboardActionName(slot) : ControllerActionName(slot);
}

std::string LanguageDisplayName(const std::string& code)
{
    const std::string normalized = NormalizeLanguageCode(code);
    const LanguageInfo* language = FindLanguage(normalized);
    // A listed language with an empty name falls back to its code, just like an unlisted one.
    return ToUpperForFont(language && !language->Name.empty() ? language->Name : normalized);
}
