#pragma once
// Config.ini: the options and bindings in the user's storage.
#include <cstdint>

struct Game;

// Reads Config.ini into the game; false when there is no usable file (first run), with no field changed.
bool LoadOptions(Game& game);

// Writes Config.ini from the game; true when the file reached the user's storage.
bool SaveOptions(Game& game);

// SaveOptions when optionsDirty is set; success clears the flag.
void SaveOptionsIfDirty(Game& game);

// "gamepad" for 1, "joystick" for 2, "keyboard" for every other value.
const char* ControlsDeviceName(uint32_t controlsDevice);
