#pragma once
// Virtual gamepads and joysticks driven by the tests, and a pump that feeds their events to the game.
#include <SDL3/SDL.h>

#include <cstdint>

#include "app/ControllerDevices.h"
#include "app/Game.h"
#include "app/InputDevices.h"
#include "app/InputEvents.h"

// One attached virtual device; the test holds its own handle to move its controls.
class VirtualController {
public:
    enum Kind { Gamepad, PlainJoystick };

    // A gamepad has every standard button and axis; a plain joystick has the given controls.
    explicit VirtualController(Kind kind, int buttons = 8, int axes = 2, int hats = 1)
    {
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        if (kind == Gamepad) {
            desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
            desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
            desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
            desc.button_mask = (1u << SDL_GAMEPAD_BUTTON_COUNT) - 1u;
            desc.axis_mask = (1u << SDL_GAMEPAD_AXIS_COUNT) - 1u;
            desc.name = "Test Pad";
        } else {
            desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
            desc.nbuttons = uint16_t(buttons);
            desc.naxes = uint16_t(axes);
            desc.nhats = uint16_t(hats);
            desc.name = "Test Stick";
        }
        id_ = SDL_AttachVirtualJoystick(&desc);
        if (id_ != 0) {
            handle_ = SDL_OpenJoystick(id_);
        }
    }
    ~VirtualController() { Detach(); }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool ok() const { return id_ != 0 && handle_ != nullptr; }
    SDL_JoystickID id() const { return id_; }

    void SetButton(int button, bool down) { SDL_SetJoystickVirtualButton(handle_, button, down); }
    void SetAxis(int axis, int16_t value) { SDL_SetJoystickVirtualAxis(handle_, axis, value); }
    void SetHat(int hat, uint8_t value) { SDL_SetJoystickVirtualHat(handle_, hat, value); }

    void Detach()
    {
        if (handle_) {
            SDL_CloseJoystick(handle_);
            handle_ = nullptr;
        }
        if (id_ != 0) {
            SDL_DetachVirtualJoystick(id_);
            id_ = 0;
        }
    }

private:
    SDL_JoystickID id_ = 0;
    SDL_Joystick* handle_ = nullptr;
};

// Updates the devices and hands every pending event to the game's event handling.
inline void PumpInto(Game& game, InputDevices& devices)
{
    SDL_UpdateJoysticks();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleInputEvent(game, devices, nullptr, nullptr, event);
    }
}

// Presses and releases one button, pumping after each.
inline void Tap(VirtualController& device, Game& game, InputDevices& devices, int button)
{
    device.SetButton(button, true);
    PumpInto(game, devices);
    device.SetButton(button, false);
    PumpInto(game, devices);
}
