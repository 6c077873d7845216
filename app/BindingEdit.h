#pragma once
#include <cstdint>

#include "app/Bindings.h"

constexpr uint32_t LastKeyboardBindingScancode = 511;
constexpr int32_t LastGamepadBindingButton = 25;
constexpr uint32_t UnboundKey = 0;
constexpr int32_t UnboundButton = -1;

// Stores the scancode when it lies in 1..LastKeyboardBindingScancode and the slot exists; otherwise changes nothing.
void SetKeyboardBinding(KeyboardBindings& table, KeyboardAction slot, uint32_t scancode);
// Stores the gamepad button when it lies in 0..LastGamepadBindingButton and the slot exists; otherwise changes nothing.
void SetGamepadBinding(ControllerBindings& table, ControllerAction slot, int32_t button);
// Stores whatever button index the device reported, when the slot exists.
void SetJoystickBinding(ControllerBindings& table, ControllerAction slot, int32_t button);
// Unbinds the slot (UnboundKey) when it exists.
void ClearKeyboardBinding(KeyboardBindings& table, KeyboardAction slot);
// Unbinds the slot (UnboundButton) when it exists.
void ClearGamepadBinding(ControllerBindings& table, ControllerAction slot);
// Unbinds the slot (UnboundButton) when it exists.
void ClearJoystickBinding(ControllerBindings& table, ControllerAction slot);

// The table entry of a slot.
inline uint32_t KeyboardBinding(const KeyboardBindings& table, KeyboardAction slot)
{
    return table[static_cast<uint32_t>(slot)];
}
inline int32_t ControllerBinding(const ControllerBindings& table, ControllerAction slot)
{
    return table[static_cast<uint32_t>(slot)];
}
