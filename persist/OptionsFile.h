#pragma once
// Config.ini: the options and bindings in the user's storage.
#include <cstdint>
#include <string>

#include "ini/IniDocument.h"
#include "persist/StoredFile.h"

struct Game;

inline constexpr const char* OptionsFileName = "Config.ini";
inline constexpr StoredFile OptionsStoredFile = {OptionsFileName, ".Config.ini.tmp", IniFileMaxBytes};
// A failed write is tried again after this long, not every frame: each try may wait for storage.
inline constexpr uint64_t OptionsRetryMilliseconds = 1000;

// Reads Config.ini into the game; false when there is no usable file (first run), with no option
// changed. A file that exists but cannot be read is marked to be kept as Config.ini.bak when the
// next write replaces it.
bool LoadOptions(Game& game);

// Writes Config.ini from the game; true when the file reached the user's storage, else false with
// why. A file larger than the start-up read takes (IniFileMaxBytes) is refused, and the old file
// stays.
bool SaveOptions(Game& game, std::string& why);
bool SaveOptions(Game& game);

// SaveOptions when optionsDirty is set and no retry wait runs; success clears the flag, failure
// logs one line with its reason and waits OptionsRetryMilliseconds before the next try.
void SaveOptionsIfDirty(Game& game);

// SaveOptions when optionsDirty is set, whatever the retry wait: the last chance before exit.
void SaveOptionsAtShutdown(Game& game);

// "gamepad" for 1, "joystick" for 2, "keyboard" for every other value.
const char* ControlsDeviceName(uint32_t controlsDevice);

// A binding of the file's section, or the default when it is missing or out of range:
// keyboard 0..511, gamepad -1..25, joystick -1 and above.
uint32_t ReadKeyboardBinding(const qorINI::qorINIStream& document, const std::string& key, uint32_t defaultValue);
int32_t ReadGamepadBinding(const qorINI::qorINIStream& document, const std::string& key, int32_t defaultValue);
int32_t ReadJoystickBinding(const qorINI::qorINIStream& document, const std::string& key, int32_t defaultValue);
