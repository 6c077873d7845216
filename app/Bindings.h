#pragma once
#include <cstdint>

// Slots of the keyboard binding tables.
enum class KeyboardAction : uint32_t { MoveLeft = 0, MoveRight = 1, Fire = 2, Bomb = 3, Heal = 4 };
// Slots of the gamepad and joystick binding tables.
enum class ControllerAction : uint32_t { Fire = 0, Bomb = 1, Heal = 2, Confirm = 3, Back = 4 };

constexpr int BindingSlotCount = 5;

using KeyboardBindings = uint32_t[BindingSlotCount];   // SDL scancodes, 0 = unbound
using ControllerBindings = int32_t[BindingSlotCount];  // button numbers, -1 = unbound

// The bindings a new Game starts with.
constexpr uint32_t DefaultKeyboardBindings[BindingSlotCount] = {80, 79, 224, 27, 44};
constexpr int32_t DefaultGamepadBindings[BindingSlotCount] = {0, 2, 3, 0, 1};
constexpr int32_t DefaultJoystickBindings[BindingSlotCount] = {0, 1, 2, 0, 3};
