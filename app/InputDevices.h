#pragma once
#include <cstdint>

struct SDL_Gamepad;
struct SDL_Joystick;

// The open controllers: at most one gamepad and one plain joystick.
struct InputDevices {
    SDL_Gamepad* gamepad = nullptr;
    uint32_t gamepadId = 0;
    SDL_Joystick* joystick = nullptr;
    uint32_t joystickId = 0;
    bool gamepadStickLatch[4] = {};  // left, right, up, down
    bool joystickAxisLatch[4] = {};  // left, right, up, down
};
