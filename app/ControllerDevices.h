#pragma once
#include <cstdint>

#include "app/InputDevices.h"

// True when a plain joystick is open afterwards; never opens a device that SDL sees as a gamepad.
bool TryOpenJoystick(InputDevices& devices, uint32_t joystickId);
// Opens the first gamepad and the first plain joystick that SDL lists, where none is open yet.
void OpenInputDevices(InputDevices& devices);
// Closes the open gamepad and clears its id and latches.
void CloseGamepad(InputDevices& devices);
// Closes the open joystick and clears its id and latches.
void CloseJoystick(InputDevices& devices);
