#pragma once
// The texts the options screen builds from settings: binding and action labels, language names and
// percentages.
#include <cstdint>
#include <string>

struct Game;

// The controls device and binding tables the controls page shows.
struct BindingView {
    uint32_t device = 0; // ControlsDeviceKind
    const uint32_t* keyboard = nullptr;
    const int32_t* gamepad = nullptr;
    const int32_t* joystick = nullptr;
};

// The edit copies while the controls edit is active, else the live device and tables.
BindingView ShownBindings(const Game& game);

// The nearest whole percent followed by "%": 0.75 gives "75%".
std::string FormatPercent(float fraction);

// The label of the slot's binding on the shown device: a key name, a button name, "UNBOUND".
std::string BindingLabel(const BindingView& view, uint32_t slot);

// "MOVE LEFT", "MOVE RIGHT", "FIRE", "BOMB", "HEAL"; empty for other slots.
const std::string& KeyboardActionName(uint32_t action);

// "FIRE", "BOMB", "HEAL", "CONFIRM", "BACK"; empty for other slots.
const std::string& ControllerActionName(uint32_t action);

// The keyboard action names for the keyboard, the controller names for the gamepad and joystick.
const std::string& ActionName(uint32_t device, uint32_t slot);

// The listed display name of the normalised code upper-cased, else the normalised code upper-cased.
std::string LanguageDisplayName(const std::string& code);
