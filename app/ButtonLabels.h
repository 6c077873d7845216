#pragma once
#include <cstdint>
#include <string>

// The upper-cased SDL name of gamepad button 0..LastGamepadBindingButton ("BUTTON n" when SDL has none); "UNBOUND" otherwise.
std::string GamepadButtonLabel(int32_t button);
// "BUTTON n" for a button index, "UNBOUND" for a negative one.
std::string JoystickButtonLabel(int32_t button);
// The key code that a keyboard layout puts at a key position (a scancode).
using KeyAtPosition = uint32_t (*)(uint32_t scancode);

// The key code the player's current layout puts at the scancode's position.
uint32_t CurrentLayoutKey(uint32_t scancode);

// The name of the key at the position of scancode 1..LastKeyboardBindingScancode in the layout,
// upper-cased for the font; the position's own scancode name where the layout names no key or
// the font cannot draw its name; "SCANCODE n" where neither has a name. "UNBOUND" otherwise.
// Every screen that shows a bound key shows this name.
std::string KeyboardKeyLabel(uint32_t scancode, KeyAtPosition layout = CurrentLayoutKey);
