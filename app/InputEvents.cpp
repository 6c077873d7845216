/*
 * Routes SDL events into the game: device events open and close controllers, and presses and stick
 * or hat motion are translated into the key codes that the keyboard also sends, so the menus need
 * one handler only. Controller events count only when they come from the open device. A button
 * press goes first to a waiting binding capture, and only otherwise becomes a key. During play,
 * stick and hat motion is dropped here, because PollGameplayInput reads those controls as held
 * state.
 */
#include "app/InputEvents.h"

#include <SDL3/SDL.h>

#include "app/BindingEdit.h"
#include "app/ControllerDevices.h"
#include "app/ControllerKeys.h"
#include "app/Game.h"
#include "app/KeyGroups.h"
#include "app/ScreenKeys.h"
#include "app/StickLatch.h"

namespace {

// Built anew for each event and holds only references and borrowed pointers, so it must not be
// kept beyond the call.
struct EventContext {
    Game& game;
    InputDevices& devices;
    SDL_Window* window;
    SDL_Renderer* renderer;

    void SendKey(uint32_t key) const { HandleKeyDown(game, window, renderer, key); }
};

// The pointer is tested too, so an id stored in the struct matches nothing while no gamepad is
// open.
bool FromOpenGamepad(const InputDevices& devices, SDL_JoystickID id)
{
    return devices.gamepad && id == devices.gamepadId;
}

bool FromOpenJoystick(const InputDevices& devices, SDL_JoystickID id)
{
    return devices.joystick && id == devices.joystickId;
}

// The screen is part of the test, so a capture flag still set outside the options screen does not
// swallow presses.
bool CapturingFor(const Game& game, CaptureDevice device)
{
    return game.screenState == ScreenOptions && game.captureActive && game.captureDevice == device;
}

void EndCapture(Game& game)
{
    game.captureActive = false;
    game.captureDevice = CaptureNone;
}

void OnGamepadAdded(const EventContext& c, SDL_JoystickID id)
{
    // A second gamepad stays closed until the first one goes.
    if (c.devices.gamepad) {
        return;
    }
    // Pointer and id are set together, and only on success; a failed open leaves the slot empty
    // for a later device.
    if (SDL_Gamepad* gamepad = SDL_OpenGamepad(id)) {
        c.devices.gamepad = gamepad;
        c.devices.gamepadId = id;
    }
}

void OnGamepadRemoved(const EventContext& c, SDL_JoystickID id)
{
    if (!FromOpenGamepad(c.devices, id)) {
        return;
    }
    // The close must come first: it frees the slot that another connected gamepad can then take.
    CloseGamepad(c.devices);
    OpenInputDevices(c.devices);
}

// SDL treats a gamepad as a joystick with the same instance id, so this event can concern either
// slot and both are checked.
void OnJoystickRemoved(const EventContext& c, SDL_JoystickID id)
{
    if (FromOpenJoystick(c.devices, id)) {
        CloseJoystick(c.devices);
    }
    if (FromOpenGamepad(c.devices, id)) {
        CloseGamepad(c.devices);
    }
    OpenInputDevices(c.devices);
}

void OnGamepadButton(const EventContext& c, const SDL_GamepadButtonEvent& e)
{
    if (!FromOpenGamepad(c.devices, e.which)) {
        return;
    }
    Game& game = c.game;
    const int32_t button = e.button;
    // Capture comes before everything else and returns, so the button being bound does not also
    // act as a menu key. The edit copy receives it while the controls are being edited, otherwise
    // the live table does.
    if (CapturingFor(game, CaptureGamepad)) {
        auto& table = game.controlsEditActive ? game.editGamepadBindings : game.gamepadBindings;
        SetGamepadBinding(table, static_cast<ControllerAction>(game.captureGamepadAction), button);
        EndCapture(game);
        return;
    }
    // START goes to HandleScreenKey as Escape directly, bypassing both GamepadButtonKey and
    // HandleKeyDown. Other buttons, apart from the back buttons below, take the usual path.
    if (game.screenState == ScreenPlaying) {
        if (button == SDL_GAMEPAD_BUTTON_START) {
            HandleScreenKey(game, c.window, c.renderer, KeyEscape);
            return;
        }
        // The pad pauses with START only; its back buttons would too easily be hit while playing.
        if (button == ControllerBinding(game.gamepadBindings, ControllerAction::Back) ||
            button == SDL_GAMEPAD_BUTTON_BACK) {
            return;
        }
    }
    c.SendKey(GamepadButtonKey(game, button));
}

void OnGamepadAxis(const EventContext& c, const SDL_GamepadAxisEvent& e)
{
    if (!FromOpenGamepad(c.devices, e.which) || c.game.screenState == ScreenPlaying) {
        return;
    }
    // The latches live in the devices, so they carry over from one motion event to the next. Each
    // axis touches only its own pair.
    bool* latch = c.devices.gamepadStickLatch;
    if (e.axis == SDL_GAMEPAD_AXIS_LEFTX) {
        c.SendKey(AxisToMenuKey(e.value, latch[LatchLeft], latch[LatchRight], KeyLeft, KeyRight));
    } else if (e.axis == SDL_GAMEPAD_AXIS_LEFTY) {
        c.SendKey(AxisToMenuKey(e.value, latch[LatchUp], latch[LatchDown], KeyUp, KeyDown));
    }
}

void OnJoystickButton(const EventContext& c, const SDL_JoyButtonEvent& e)
{
    if (!FromOpenJoystick(c.devices, e.which)) {
        return;
    }
    Game& game = c.game;
    const int32_t button = e.button;
    if (CapturingFor(game, CaptureJoystick)) {
        auto& table = game.controlsEditActive ? game.editJoystickBindings : game.joystickBindings;
        SetJoystickBinding(table, static_cast<ControllerAction>(game.captureJoystickAction), button);
        EndCapture(game);
        return;
    }
    // Without START, the joystick's Back button also pauses during play.
    c.SendKey(JoystickButtonKey(game, button));
}

void OnJoystickHat(const EventContext& c, const SDL_JoyHatEvent& e)
{
    if (!FromOpenJoystick(c.devices, e.which) || c.game.screenState == ScreenPlaying) {
        return;
    }
    // The hat index is not checked, so any hat works in the menus, while play reads hat 0 only.
    c.SendKey(HatKey(e.value));
}

void OnJoystickAxis(const EventContext& c, const SDL_JoyAxisEvent& e)
{
    if (!FromOpenJoystick(c.devices, e.which) || c.game.screenState == ScreenPlaying) {
        return;
    }
    bool* latch = c.devices.joystickAxisLatch;
    // A plain joystick has no named axes: 0 is taken as horizontal and 1 as vertical, and further
    // axes are ignored.
    if (e.axis == 0) {
        c.SendKey(AxisToMenuKey(e.value, latch[LatchLeft], latch[LatchRight], KeyLeft, KeyRight));
    } else if (e.axis == 1) {
        c.SendKey(AxisToMenuKey(e.value, latch[LatchUp], latch[LatchDown], KeyUp, KeyDown));
    }
}

} // namespace

void HandleInputEvent(Game& game, InputDevices& devices, SDL_Window* window, SDL_Renderer* renderer,
                      const SDL_Event& event)
{
    const EventContext c{game, devices, window, renderer};
    switch (event.type) {
    case SDL_EVENT_KEY_DOWN:
        // Repeats are dropped, so a key held down counts as one press.
        if (!event.key.repeat) {
            c.SendKey(static_cast<uint32_t>(event.key.scancode));
        }
        break;
    case SDL_EVENT_GAMEPAD_ADDED:
        OnGamepadAdded(c, event.gdevice.which);
        break;
    case SDL_EVENT_GAMEPAD_REMOVED:
        OnGamepadRemoved(c, event.gdevice.which);
        break;
    case SDL_EVENT_JOYSTICK_ADDED:
        TryOpenJoystick(devices, event.jdevice.which);
        break;
    case SDL_EVENT_JOYSTICK_REMOVED:
        OnJoystickRemoved(c, event.jdevice.which);
        break;
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
        OnGamepadButton(c, event.gbutton);
        break;
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
        OnGamepadAxis(c, event.gaxis);
        break;
    case SDL_EVENT_JOYSTICK_BUTTON_DOWN:
        OnJoystickButton(c, event.jbutton);
        break;
    case SDL_EVENT_JOYSTICK_HAT_MOTION:
        OnJoystickHat(c, event.jhat);
        break;
    case SDL_EVENT_JOYSTICK_AXIS_MOTION:
        OnJoystickAxis(c, event.jaxis);
        break;
    // Releases end up here as well; nothing needs them, since held controls are polled.
    default:
        break;
    }
}
