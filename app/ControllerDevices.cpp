/*
 * Keeps at most one gamepad and one plain joystick open in InputDevices, each with its id. Opening
 * fills only an empty place, so a device must be closed before another can take over, and closing
 * resets pointer, id and latches together.
 */
#include "app/ControllerDevices.h"

#include <SDL3/SDL.h>

bool TryOpenJoystick(InputDevices& devices, uint32_t joystickId)
{
    if (devices.joystick) {
        return true;
    }
    // SDL lists gamepads among the joysticks too; without this test one pad could be opened twice
    // and fill both places.
    if (SDL_IsGamepad(joystickId)) {
        return false;
    }
    SDL_Joystick* joystick = SDL_OpenJoystick(joystickId);
    if (!joystick) {
        return false;
    }
    devices.joystick = joystick;
    devices.joystickId = joystickId;
    return true;
}

void OpenInputDevices(InputDevices& devices)
{
    if (!devices.gamepad) {
        int count = 0;
        SDL_JoystickID* ids = SDL_GetGamepads(&count);
        for (int i = 0; ids && i < count; ++i) {
            if (SDL_Gamepad* gamepad = SDL_OpenGamepad(ids[i])) {
                devices.gamepad = gamepad;
                devices.gamepadId = ids[i];
                break;
            }
        }
        SDL_free(ids);
    }
    if (!devices.joystick) {
        int count = 0;
        SDL_JoystickID* ids = SDL_GetJoysticks(&count);
        for (int i = 0; ids && i < count; ++i) {
            if (TryOpenJoystick(devices, ids[i])) {
                break;
            }
        }
        SDL_free(ids);
    }
}

void CloseGamepad(InputDevices& devices)
{
    if (devices.gamepad) {
        SDL_CloseGamepad(devices.gamepad);
    }
    devices.gamepad = nullptr;
    devices.gamepadId = 0;
    // Cleared so that a stick held at closing does not count as held on the next device.
    for (bool& latch : devices.gamepadStickLatch) {
        latch = false;
    }
}

void CloseJoystick(InputDevices& devices)
{
    if (devices.joystick) {
        SDL_CloseJoystick(devices.joystick);
    }
    devices.joystick = nullptr;
    devices.joystickId = 0;
    for (bool& latch : devices.joystickAxisLatch) {
        latch = false;
    }
}
