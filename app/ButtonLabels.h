#pragma once
#include <cstdint>
#include <string>

// The upper-cased SDL name of gamepad button 0..LastGamepadBindingButton ("BUTTON n" when SDL has none); "UNBOUND" otherwise.
std::string GamepadButtonLabel(int32_t button);
// "BUTTON n" for a button index, "UNBOUND" for a negative one.
std::string JoystickButtonLabel(int32_t button);
// The upper-cased SDL name of scancode 1..LastKeyboardBindingScancode ("SCANCODE n" when SDL has none); "UNBOUND" otherwise.
std::string KeyboardKeyLabel(uint32_t scancode);
